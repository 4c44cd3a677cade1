/*
 * Encodes a pattern as the body of a MIDI track, without the chunk's tag and length. fill_list()
 * writes the number and name, then the events, then the pattern's own settings as
 * sequencer-specific blocks, and closes with the end-of-track event. Times are written as
 * distances from the event before, so the order of these steps is part of the format.
 */
#include "engine/sequence.hpp"

#include <algorithm>
#include <string_view>

namespace {

// The largest length that a variable-length quantity holds in one byte.
constexpr std::size_t c_max_written_name = 127;
/// With a delta of two bytes.
constexpr std::size_t c_usual_event_size = 5;

// The caller must append exactly `length` bytes next, or a reader loses its place in the track.
void begin_meta(byte_list& list, long delta, unsigned char type, long length)
{
    addListVar(list, delta);
    list.insert(list.end(), {c_meta_event, type});
    addListVar(list, length);
}

void begin_block(byte_list& list, std::uint32_t tag, long length)
{
    // The tag counts as content: two triggers give 4 + 2 * 12 = 28 bytes.
    begin_meta(list, 0, c_meta_sequencer, c_tag_size + length);
    addLongList(list, tag);
}

/// A block of values that take one byte each.
void add_block(byte_list& list, std::uint32_t tag, std::initializer_list<long> values)
{
    begin_block(list, tag, std::ssize(values));
    list.insert(list.end(), values.begin(), values.end());
}

/// Answers the tick of the last event.
long add_messages(byte_list& list, const event_list& events, unsigned char channel)
{
    long tick = 0;
    for (const event& e : events) {
        // The list must be sorted by time, since addListVar() cannot take a negative distance.
        addListVar(list, e.get_timestamp() - tick);
        tick = e.get_timestamp();
        list.push_back(e.get_status() | channel);
        if (!is_channel_status(e.get_status()))
            continue;
        list.push_back(e.get_data1());
        if (!has_one_data_byte(e.get_status()))
            list.push_back(e.get_data2());
    }
    return tick;
}

}  // namespace

void addShortList(byte_list& list, long value)
{
    // Storing into a byte drops the higher bits, which addLongList() relies on when it passes its
    // whole value for the lower half.
    list.push_back(value >> 8);
    list.push_back(value);
}

void addLongList(byte_list& list, long value)
{
    addShortList(list, value >> 16);
    addShortList(list, value);
}

void addListVar(byte_list& list, long value)
{
    // Finds the highest group of seven bits in use. For 200 the shift is 7, which gives 0x81 and
    // then 0x48; for 0 it stays 0 and a single zero byte is written.
    int shift = 0;
    while (value >> (shift + c_var_bits) > 0)
        shift += c_var_bits;
    for (; shift > 0; shift -= c_var_bits)
        list.push_back((value >> shift) | c_var_more);
    list.push_back(value & ~c_var_more);
}

void sequence::fill_list(byte_list& list, int slot) const
{
    list.clear();
    begin_meta(list, 0, c_meta_sequence_number, 2);
    addShortList(list, slot);
    const std::string_view name = std::string_view{m_name}.substr(0, c_max_written_name);
    begin_meta(list, 0, c_meta_track_name, std::ssize(name));
    list.insert(list.end(), name.begin(), name.end());

    // Playback waits for this lock. Encoding the events takes less time than copying them would.
    const std::lock_guard guard{m_mutex};
    list.reserve(list.size() + m_list_events.size() * c_usual_event_size);
    const long last_tick = add_messages(list, m_list_events, m_midi_channel);

    begin_block(list, c_tag_triggers, c_trigger_size * std::ssize(m_list_triggers));
    for (const trigger& t : m_list_triggers) {
        addLongList(list, t.m_tick_start);
        addLongList(list, t.m_tick_end);
        // A change of length can leave an offset of up to twice the length.
        addLongList(list, t.m_offset > c_max_tick ? adjust_offset(t.m_offset) : t.m_offset);
    }
    add_block(list, c_tag_midi_bus, {m_midi_bus});
    add_block(list, c_tag_time_signature, {m_bpm, m_bw});
    add_block(list, c_tag_midi_channel, {m_midi_channel});
    // The blocks before this take no time, so the rest of the pattern's length goes here: with
    // length 768 and a last event at 700 the distance is 68. Events beyond the length make it 0.
    begin_meta(list, std::max(m_length - last_tick, 0L), c_meta_end_of_track, 0);
}
