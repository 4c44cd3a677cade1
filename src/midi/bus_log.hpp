#pragma once

/// Empties the log files in the working directory, so that each run's log stands alone.
void reset_log_files();

/// Appends `text` to "midiinput.log", then `extra`: its first `count` bytes in hexadecimal, or as
/// text when `count` is 0. A log that cannot be written is silently done without.
void logToFile(const char* text, const char* extra = nullptr, unsigned count = 0);
