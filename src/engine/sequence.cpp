/*
 * Copies a pattern and changes its length, output and labels. The setters for length, bus and
 * channel take m_mutex and stop playback or sounding notes before they store the new value. A copy
 * or a new length goes through verify_and_link, while the other edits are recorded in the dirty
 * flags.
 */
#include "engine/sequence.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

sequence::sequence(const sequence& other)
{
    *this = other;
}

sequence& sequence::operator=(const sequence& other)
{
    if (this != &other) {
        // The source may be recording. One lock at a time, so that no order among patterns arises.
        auto [events, triggers, buses] = [&] {
            const std::lock_guard guard{other.m_mutex};
            return std::tuple{other.m_list_events, other.m_list_triggers, other.m_master_bus};
        }();

        const std::lock_guard guard{m_mutex};
        m_list_events = std::move(events);
        m_list_triggers = std::move(triggers);
        unselect_triggers();
        m_master_bus = buses;
        m_midi_bus = other.get_midi_bus();
        m_midi_channel = other.get_midi_channel();
        m_name = other.m_name;
        m_length = other.get_length();
        m_bpm = other.get_bpm();
        m_bw = other.get_bw();
        // The copy starts silent: the source's sounding notes are not its own to end, so they are
        // not taken over.
        m_playing = false;
        m_playing_notes = {};
        m_thru_notes = {};
        m_last_tick = 0;
    }
    verify_and_link();
    return *this;
}

void sequence::set_name(const std::string& name)
{
    m_name = name;
    set_dirty_mp();
}

void sequence::set_bpm(long beats)
{
    m_bpm = beats;
    set_dirty_mp();
}

void sequence::set_bw(long width)
{
    m_bw = width;
    set_dirty_mp();
}

void sequence::set_length(long length, bool adjust_triggers)
{
    const std::lock_guard guard{m_mutex};
    // Playback is off while the length changes and then returns to what it was, so a playing
    // pattern carries on.
    const bool was_playing = m_playing;
    set_playing(false);

    length = std::clamp(length, c_min_pattern_length, c_max_tick);
    // Must run before m_length is assigned: the new length comes as the argument while the member
    // still holds the old one.
    if (adjust_triggers)
        adjust_trigger_offsets_to_legnth(length);
    m_length = length;
    verify_and_link();

    set_playing(was_playing);
}

void sequence::set_master_midi_bus(mastermidibus* buses)
{
    const std::lock_guard guard{m_mutex};
    m_master_bus = buses;
}

void sequence::set_midi_bus(unsigned char bus)
{
    const std::lock_guard guard{m_mutex};
    off_playing_notes();  // Their note-offs must reach the bus that heard the note-ons.
    m_midi_bus = bus;
    set_dirty();
}

void sequence::set_midi_channel(unsigned char channel)
{
    const std::lock_guard guard{m_mutex};
    // A MIDI note-off ends a note only on the channel that started it, so these go out before the
    // change.
    off_playing_notes();
    m_midi_channel = channel;
    set_dirty();
}

void sequence::set_dirty()
{
    m_dirty_edit = true;
    set_dirty_mp();
}

// Leaves m_dirty_edit alone, which set_dirty raises as well; a new name or beat setting takes this
// narrower route.
void sequence::set_dirty_mp()
{
    m_dirty_main = true;
    m_dirty_perf = true;
    m_dirty_names = true;
}
