#pragma once

#include "base/globals.hpp"
#include "files/configfile.hpp"

/// The user-definitions file: the musician's instruments with their controllers, and which of them
/// listens on each channel of each bus.
class userfile : public configfile {
public:
    using configfile::configfile;

    /// Fills the two global user tables; the performance is not used.
    bool parse(perform* p) override;
    /// Only the musician writes this file.
    bool write(perform*) override { return false; }

private:
    long read_count(std::string_view tag, long limit);
    void read_bus(user_midi_bus_definition& bus);
    void read_instrument(user_instrument_definition& instrument);
};
