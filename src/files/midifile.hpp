#pragma once

#include <string>
#include <utility>

class perform;

/// A song on disk: a standard MIDI file with one track per pattern, and a trailer of our own.
///
/// For the GUI thread; playback may run meanwhile and never waits for the disk. Nothing is printed.
class midifile {
public:
    explicit midifile(std::string name) : m_name(std::move(name)) {}

    /// Adds the file's patterns to the song, each in the first empty slot from the one stored with
    /// it, counted from screen set `screen_set_offset`. False if the file cannot be read to its
    /// end or a pattern finds no slot; what could be placed then stays.
    bool parse(perform* p, int screen_set_offset) const;

    /// Clears the song and loads the file in its place. Answers false, and changes nothing, unless
    /// the whole file reads and every pattern finds a slot.
    bool replace_song(perform* p) const;

    /// Answers false, and leaves the previous file as it was, unless everything could be written.
    bool write(perform* p) const;

private:
    std::string m_name;
};
