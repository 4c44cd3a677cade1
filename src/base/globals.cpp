/*
 * Defines the shared song name and tables, and looks up a channel's instrument through them.
 */
#include "base/globals.hpp"

#include "base/arithmetic.hpp"

std::string global_filename = c_default_filename;

std::array<user_midi_bus_definition, c_max_buses> global_user_midi_bus_definitions;
std::array<user_instrument_definition, c_max_instruments> global_user_instrument_definitions;

const user_instrument_definition* user_instrument(int bus, int channel, int rows)
{
    if (!within(bus, 0, c_max_buses - 1) || !within(channel, 0, c_midi_channels - 1))
        return nullptr;
    // An unassigned channel yields c_no_instrument, -1, which the range check below turns into
    // null.
    const int row = global_user_midi_bus_definitions[bus].instrument[channel];
    return within(row, 0, rows - 1) ? &global_user_instrument_definitions[row] : nullptr;
}
