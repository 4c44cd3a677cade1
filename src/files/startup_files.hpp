#pragma once

class perform;

// The files that the program reads as it starts and writes as it ends. The configuration files lie
// in the directory that HOMEPATH names. What goes wrong is said on the console and is never fatal.

/// Reads the settings and the user definitions.
void read_configuration(perform& p);
void write_settings(perform& p);

/// Loads the song that `global_filename` names. A file that is not there yet keeps the name.
void load_startup_song(perform& p);
