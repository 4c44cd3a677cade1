#pragma once

#include "files/configfile.hpp"

/// The settings file: MIDI controls, clock and input per bus, key bindings and start-up flags.
class optionsfile : public configfile {
public:
    using configfile::configfile;

    /// Call it before the MIDI threads start.
    bool parse(perform* p) override;
    /// Answers false, and leaves the previous file as it was, unless everything could be written.
    bool write(perform* p) override;

private:
    void read_midi_controls(perform& p);
    void read_buses(perform& p);
    void read_keys(perform& p);
    void read_flags();
};
