/*
 * Turns the pattern's events into MIDI output and takes in what a player sends. play() covers the
 * ticks since the last pass, in song mode trigger by trigger, and play_span() wraps them into the
 * loop. Due events pass through play_event() to the bus, while a count per pitch of the note-ons
 * sent lets a stop or a jump end just the notes that sound; events passed through thru share that
 * count. Operations call one another with the lock held, so the same thread must be able to take
 * it again.
 */
#include "engine/sequence.hpp"

#include "base/arithmetic.hpp"
#include "midi/mastermidibus.hpp"

#include <algorithm>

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
    // The boundary lies after the current tick: with a length of 768, tick 1000 gives 1536, and so
    // does tick 768 itself.
    m_queued_tick = round_down(m_last_tick, m_length) + m_length;
    m_queued = !m_queued;
    set_dirty_mp();
}

void sequence::play(long tick, bool song_mode)
{
    const std::lock_guard guard{m_mutex};
    if (m_song_mute || (song_mode && m_list_triggers.empty()))
        set_playing(false);

    if (song_mode && !m_song_mute) {
        play_triggers(m_last_tick, tick);
    } else {
        m_trigger_offset.store(0, std::memory_order_relaxed);
        if (m_playing)
            play_span(m_last_tick, tick);
    }
    // `tick` itself has been dealt with. The position advances for a silent pattern too, so
    // switching it on sends no backlog.
    m_last_tick.store(tick + 1, std::memory_order_relaxed);
}

/// Plays each song tick from `first` to `last` by the trigger that covers it.
void sequence::play_triggers(long first, long last)
{
    // Only on a change, or it would drop a queued switch.
    const auto switch_to = [this](bool playing) {
        if (playing != m_playing)
            set_playing(playing);
    };
    const auto end = m_list_triggers.end();
    auto next = first_reaching(m_list_triggers, first);
    // The pattern may have been switched on by hand, or its trigger edited since the last pass.
    if (next == end || !next->carries_on(first, m_trigger_offset, m_length))
        switch_to(false);

    while (next != end && next->m_tick_start <= last) {
        const trigger& current = *next++;
        const long offset = adjust_offset(current.m_offset);
        switch_to(true);
        // Taking off the offset turns song ticks into pattern positions; a negative result is
        // fine, as play_span() wraps it.
        play_span(std::max(first, current.m_tick_start) - offset,
                  std::min(last, current.m_tick_end) - offset);
        // A trigger that ends within this pass switches the pattern off, which ends its notes,
        // unless the next one carries on from the following tick.
        if (current.m_tick_end <= last &&
            (next == end || !next->carries_on(current.m_tick_end + 1, offset, m_length)))
            switch_to(false);
    }
    const bool begun = next != m_list_triggers.begin();
    m_trigger_offset.store(begun ? adjust_offset(std::prev(next)->m_offset) : 0,
                           std::memory_order_relaxed);
}

/// Sends the events from position `first` to position `last` of the endlessly repeated pattern.
void sequence::play_span(long first, long last)
{
    const long length = m_length;
    long from = wrap(first, length);
    for (long remaining = last - first + 1; remaining > 0 && !m_list_events.empty(); from = 0) {
        // Each round stops at the loop's end and the next starts from 0: with a length of 768,
        // positions 760 to 775 are sent as 760 to 767 and then 0 to 7.
        const long until = std::min(from + remaining, length);
        std::size_t next = m_list_events.index_at(from, from == 0 ? 0 : m_play_hint);
        while (next < m_list_events.size() && m_list_events[next].get_timestamp() < until)
            play_event(m_list_events[next++]);
        m_play_hint = next;
        remaining -= until - from;
    }
}

/// Sent in the list's order, the note-off of a repeated note would silence its successor too.
void sequence::play_event(const event& due)
{
    if (!due.is_restrike()) {
        put_event_on_bus(due);
    } else if (due.is_note_on()) {
        // A restrike note-off is passed over when its own turn comes and sent here instead, just
        // ahead of the new note-on.
        for (const event& e : m_list_events.between(due.get_timestamp(), due.get_timestamp())) {
            if (e.is_restrike() && e.is_note_off() && e.get_note() == due.get_note())
                end_note(e);
        }
        put_event_on_bus(due);
    }
}

void sequence::set_orig_tick(long tick)
{
    const std::lock_guard guard{m_mutex};
    // Unlike jump_to(), this leaves sounding notes and the queued tick alone.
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
    // Two overlapping note-ons of a pitch count as 2, so two note-offs are sent and a third is
    // not.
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
    // These notes were part of the count just cleared; left standing, the thru count could later
    // end notes that the pattern itself plays.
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
    // Goes straight to send(), since end_note() would hold back the note-off of an uncounted note.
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
    // Song tick 1000 becomes 232 in a pattern of 768 ticks.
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
        // This overload pairs nothing, so link_new() has to follow.
        add_event(incoming);
        link_new();
    }
}

void sequence::link_new()
{
    const std::lock_guard guard{m_mutex};
    m_list_events.link_new();
}
