#include "files/userfile.hpp"

#include "base/arithmetic.hpp"
#include "base/text.hpp"

#include <algorithm>

bool userfile::parse(perform*)
{
    if (!open())
        return false;

    const long buses = read_count("[user-midi-bus-definitions]", c_max_buses);
    for (int i = 0; i < buses; ++i) {
        line_after(formatted("[user-midi-bus-%d]", i));
        read_bus(global_user_midi_bus_definitions[i]);
    }

    const long instruments = read_count("[user-instrument-definitions]", c_max_instruments);
    for (int i = 0; i < instruments; ++i) {
        line_after(formatted("[user-instrument-%d]", i));
        read_instrument(global_user_instrument_definitions[i]);
    }
    return true;
}

long userfile::read_count(std::string_view tag, long limit)
{
    long count = 0;
    line_after(tag);
    scan(count);
    return std::min(count, limit);
}

void userfile::read_bus(user_midi_bus_definition& bus)
{
    bus.alias = line();
    next_data_line();
    for_each_counted_line([&] {
        long channel = 0;
        long row = 0;
        if (scan(channel, row) && within(channel, 0, c_midi_channels - 1) &&
            std::in_range<int>(row))
            bus.instrument[channel] = static_cast<int>(row);
    });
}

void userfile::read_instrument(user_instrument_definition& instrument)
{
    instrument.instrument = line();
    next_data_line();
    long controller = 0;
    for_each_counted_line([&] {
        scan(controller);  // A line without a number is about the controller before it.
        if (!within(controller, 0, c_max_midi_value))
            return;
        instrument.controllers[controller] = line();
        instrument.controllers_active[controller] = true;
    });
}
