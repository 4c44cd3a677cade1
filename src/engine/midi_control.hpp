#pragma once

#include "base/arithmetic.hpp"
#include "base/constants.hpp"
#include "midi/event.hpp"

/// One entry of a MIDI control table: the incoming message that it answers to.
struct midi_control {
    bool active = false;
    /// An on or off entry also acts, the other way round, on a value outside its range.
    bool inverse_active = false;
    /// Without a channel.
    long status = 0;
    long data = 0;
    long min_value = 0;
    long max_value = 0;

    bool matches(const event& message) const
    {
        return active && status == message.get_status() && data == message.get_data1();
    }
    bool in_range(const event& message) const
    {
        return within(message.get_data2(), min_value, max_value);
    }
    bool operator==(const midi_control&) const = default;
};

/// What the entries of a control table act on, after those for the slots of the shown screen set.
enum midi_control_index {
    c_midi_control_bpm_up = c_slots_per_set,
    c_midi_control_bpm_down,
    c_midi_control_screenset_up,
    c_midi_control_screenset_down,
    c_midi_control_replace,
    c_midi_control_snapshot,
    c_midi_control_queue,
    c_midi_controls,
};
