/*
 * Reads MIDI input on a thread of its own and decides where a message goes. input_func polls,
 * input_pass drains the waiting events, and handle_input passes an event to the bus, the
 * transport, the pattern that takes input or the control tables. Clock and position messages leave
 * ticks behind for output_pass to collect on the output thread, with m_slots_mutex guarding the
 * exchange.
 */
#include "engine/perform.hpp"

#include "base/globals.hpp"
#include "base/timing.hpp"

#include <cassert>

namespace {

void input_thread_func(perform* p)
{
    assert(p);
    request_timer_resolution();
    p->input_func();
}

// The two data bytes carry seven bits each, the low ones first: data1 = 5 and data2 = 1 give 1 <<
// 7 | 5 = 133 sixteenths.
long song_position_ticks(const event& message)
{
    const long sixteenths = message.get_data2() << 7 | message.get_data1();
    return sixteenths * c_ticks_per_sixteenth;
}

}  // namespace

void perform::set_sequence_input(sequence* target)
{
    const std::lock_guard guard{m_slots_mutex};
    sequence* previous = m_master_bus.get_sequence_input();
    // Notes passed through the old pattern would keep sounding, since their note-offs no longer
    // reach it after the switch.
    if (previous != nullptr && previous != target)
        previous->off_thru_notes();
    m_master_bus.set_sequence_input(target != nullptr, target);
}

void perform::launch_input_thread()
{
    m_in_thread = std::thread{input_thread_func, this};
}

void perform::input_func()
{
    while (m_input_loop) {
        if (m_master_bus.poll_for_midi() != 0)
            input_pass();
    }
}

void perform::input_pass()
{
    event message;
    // m_input_loop is tested here as well, so that a steady stream of events cannot keep the
    // thread from ending.
    do {
        if (m_master_bus.get_midi_event(message))
            handle_input(message);
    } while (m_input_loop && m_master_bus.is_more_input());
}

void perform::handle_input(event& message)
{
    const bool is_channel_message = is_channel_status(message.get_status());
    const bool is_sysex = message.get_status() == c_sysex;
    if (global_showmidi && (is_channel_message || is_sysex))
        message.print();

    // Held until the event is dealt with, so set_sequence_input cannot swap the target between
    // this read and stream_event.
    const std::lock_guard guard{m_slots_mutex};
    sequence* target = m_master_bus.get_sequence_input();
    if (is_sysex) {
        if (global_pass_sysex)
            m_master_bus.sysex(message);
    } else if (message.get_status() == c_input_lost) {
        // The lost input may have included note-offs, so the notes passed through are ended here.
        if (target != nullptr)
            target->off_thru_notes();
    } else if (!is_channel_message) {
        follow_transport(message);
    } else if (target != nullptr) {
        message.set_timestamp(m_current_tick);
        target->stream_event(message);
    } else {
        match_midi_controls(message);
    }
}

void perform::follow_transport(const event& message)
{
    switch (message.get_status()) {
    case c_midi_start:
        // start returns early during a run, so stop must come first. It also clears
        // m_use_midi_clock, which is why the flag is set only afterwards.
        stop();
        start(false);
        m_use_midi_clock = true;
        m_midi_clock_ticks = 0;
        m_midi_song_position = 0;
        break;
    case c_midi_continue:
        start(false);
        m_midi_clock_held = false;
        break;
    case c_midi_stop:
        if (m_use_midi_clock) {
            // The run itself goes on, held at its tick, so a later Continue finds it running and
            // only has to clear this flag.
            m_midi_clock_held = true;
            silence_sequences();
        }
        break;
    case c_midi_clock:
        if (m_use_midi_clock && !m_midi_clock_held)
            m_midi_clock_ticks += c_ticks_per_clock;
        break;
    case c_song_position:
        m_midi_song_position = song_position_ticks(message);
        m_midi_clock_ticks = 0;  // Those pulses led away from the old position.
        break;
    default: break;
    }
}

void perform::match_midi_controls(const event& message)
{
    // Entries of m_midi_control_off pass false: a matching message in range switches off, while
    // one out of range switches on, but only if inverse_active is set.
    const auto match_switch = [&](const midi_control& entry, int index, bool state) {
        if (!entry.matches(message))
            return;
        if (entry.in_range(message))
            apply_midi_control(index, state);
        else if (entry.inverse_active)
            apply_midi_control(index, !state);
    };

    for (int index = 0; index < c_midi_controls; ++index) {
        const midi_control& toggle = m_midi_control_toggle[index];
        if (index < c_slots_per_set && toggle.matches(message) && toggle.in_range(message))
            sequence_playing_toggle(index + m_offset);
        match_switch(m_midi_control_on[index], index, true);
        match_switch(m_midi_control_off[index], index, false);
    }
}

void perform::apply_midi_control(int index, bool state)
{
    if (index >= c_slots_per_set)
        handle_midi_control(index, state);
    else if (state)
        sequence_playing_on(index + m_offset);
    else
        sequence_playing_off(index + m_offset);
}

void perform::handle_midi_control(int index, bool state)
{
    // The tempo and screen set steps ignore state; the three modifiers take it as held or
    // released.
    switch (index) {
    case c_midi_control_bpm_up: set_bpm(get_bpm() + 1); break;
    case c_midi_control_bpm_down: set_bpm(get_bpm() - 1); break;
    case c_midi_control_screenset_up: set_screenset(get_screenset() + 1); break;
    case c_midi_control_screenset_down: set_screenset(get_screenset() - 1); break;
    case c_midi_control_replace: hold(m_midi_control_status, c_status_replace, state); break;
    case c_midi_control_snapshot: hold(m_midi_control_status, c_status_snapshot, state); break;
    case c_midi_control_queue: hold(m_midi_control_status, c_status_queue, state); break;
    default: break;
    }
}
