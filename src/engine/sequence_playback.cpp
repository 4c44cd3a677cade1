#include "engine/sequence.hpp"

#include "base/arithmetic.hpp"
#include "midi/mastermidibus.hpp"

#include <algorithm>

namespace {

/// The last trigger that has begun by `tick`, or an empty one at the song's start.
trigger trigger_in_force(const std::vector<trigger>& triggers, long tick)
{
    const auto next = std::partition_point(
        triggers.begin(), triggers.end(), [&](const trigger& t) { return t.m_tick_start <= tick; });
    return next == triggers.begin() ? trigger{} : *std::prev(next);
}

}  // namespace

void sequence::set_playing(bool playing)
{
    const std::lock_guard guard{m_mutex};
    if (playing != m_playing) {
        m_playing = playing;
        if (!playing)
            off_playing_notes();
        set_dirty();
    }
    m_queued = false;
}

void sequence::toggle_playing()
{
    const std::lock_guard guard{m_mutex};
    set_playing(!m_playing);
}

void sequence::toggle_queued()
{
    const std::lock_guard guard{m_mutex};
    m_queued_tick = round_down(m_last_tick, m_length) + m_length;
    m_queued = !m_queued;
    set_dirty_mp();
}

void sequence::play(long tick, bool song_mode)
{
    const std::lock_guard guard{m_mutex};
    long first = m_last_tick;
    long last = tick;
    long offset = 0;
    bool trigger_ends = false;

    if (m_song_mute || (song_mode && m_list_triggers.empty())) {
        set_playing(false);
    } else if (song_mode) {
        const trigger current = trigger_in_force(m_list_triggers, tick);
        const bool covered = tick < current.m_tick_end;
        offset = adjust_offset(current.m_offset);
        if (covered && !m_playing) {
            first = std::max(first, current.m_tick_start);
            set_playing(true);
        } else if (!covered && m_playing) {
            // The trigger may be long past, if the pattern was switched on by hand.
            last = std::max(current.m_tick_end, first - 1);
            trigger_ends = true;
        }
    }

    m_trigger_offset.store(offset, std::memory_order_relaxed);
    if (m_playing)
        play_span(first - offset, last - offset);
    if (trigger_ends)
        set_playing(false);
    m_last_tick.store(last + 1, std::memory_order_relaxed);
}

/// Sends the events from position `first` to position `last` of the endlessly repeated pattern.
void sequence::play_span(long first, long last)
{
    const long length = m_length;
    long from = wrap(first, length);
    for (long remaining = last - first + 1; remaining > 0 && !m_list_events.empty(); from = 0) {
        const long until = std::min(from + remaining, length);
        std::size_t next = m_list_events.index_at(from, from == 0 ? 0 : m_play_hint);
        while (next < m_list_events.size() && m_list_events[next].get_timestamp() < until)
            put_event_on_bus(m_list_events[next++]);
        m_play_hint = next;
        remaining -= until - from;
    }
}

void sequence::set_orig_tick(long tick)
{
    const std::lock_guard guard{m_mutex};
    m_last_tick = tick;
}

void sequence::jump_to(long tick)
{
    const std::lock_guard guard{m_mutex};
    off_playing_notes();
    m_last_tick = tick;
    m_queued_tick = round_up(tick, m_length);
}

long sequence::get_last_tick() const
{
    return wrap(m_last_tick - m_trigger_offset, m_length);
}

/// A pattern on a clipboard has no buses and stays silent.
void sequence::send(const event& message)
{
    if (m_master_bus == nullptr)
        return;
    m_master_bus->play(m_midi_bus, message, m_midi_channel);
    m_master_bus->flush();
}

/// Sends a note-off, if its note is sounding.
void sequence::end_note(const event& note_off)
{
    int& sounding = m_playing_notes[note_off.get_note()];
    if (sounding > 0) {
        --sounding;
        send(note_off);
    }
}

void sequence::put_event_on_bus(const event& message)
{
    const std::lock_guard guard{m_mutex};
    if (message.is_note_off()) {
        end_note(message);
        return;
    }
    if (message.is_note_on())
        ++m_playing_notes[message.get_note()];
    send(message);
}

void sequence::off_playing_notes()
{
    const std::lock_guard guard{m_mutex};
    for (int note = 0; note < c_midi_values; ++note) {
        while (m_playing_notes[note] > 0)
            end_note({0, c_note_off, note, 0});
    }
    m_thru_notes = {};
}

void sequence::off_thru_notes()
{
    const std::lock_guard guard{m_mutex};
    for (int note = 0; note < c_midi_values; ++note) {
        for (; m_thru_notes[note] > 0; --m_thru_notes[note])
            end_note({0, c_note_off, note, 0});
    }
}

void sequence::play_note_on(int note)
{
    const std::lock_guard guard{m_mutex};
    send({0, c_note_on, note, c_max_midi_value});
}

void sequence::play_note_off(int note)
{
    const std::lock_guard guard{m_mutex};
    send({0, c_note_off, note, c_max_midi_value});
}

void sequence::set_recording(bool recording)
{
    const std::lock_guard guard{m_mutex};
    m_recording = recording;
    if (recording)
        m_list_events.make_room();  // Now, rather than while the player waits.
}

void sequence::set_thru(bool thru)
{
    const std::lock_guard guard{m_mutex};
    m_thru = thru;
    if (!thru)
        off_thru_notes();
}

void sequence::stream_event(event incoming)
{
    const std::lock_guard guard{m_mutex};
    incoming.mod_timestamp(m_length);

    // Thru first: the player is waiting to hear it.
    if (m_thru) {
        put_event_on_bus(incoming);
        int& held = m_thru_notes[incoming.get_note()];
        if (incoming.is_note_on())
            ++held;
        else if (incoming.is_note_off() && held > 0)
            --held;
    }
    if (m_recording) {
        add_event(incoming);
        link_new();
    }
}

void sequence::link_new()
{
    const std::lock_guard guard{m_mutex};
    m_list_events.link_new();
}
