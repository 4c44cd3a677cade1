#include "files/song_reader.hpp"

#include "files/byte_reader.hpp"

#include <algorithm>
#include <utility>

namespace {

constexpr long c_max_read_name = 255;
/// A larger division has its top bit set, and counts frames of film rather than parts of a beat.
constexpr long c_max_division = 0x7FFF;
constexpr long c_old_trigger_size = 8;
constexpr long c_control_size = 18;

void require(bool condition)
{
    if (!condition)
        throw unreadable_song{};
}

long checked_tick(long tick)
{
    require(tick <= c_max_tick);
    return tick;
}

/// Turns the body of one track chunk into a pattern.
class track_reader {
public:
    track_reader(byte_reader body, long division) : m_body(body), m_division(division) {}

    stored_song::track read() &&
    {
        for (;;) {
            const long delta = m_body.read_var();
            m_time += delta;
            const long tick = checked_tick(m_time * c_ticks_per_quarter / m_division);
            if (m_body.peek() != c_meta_event) {
                read_message(tick);
                continue;
            }
            m_body.read_byte();
            const unsigned char type = m_body.read_byte();
            const byte_reader data = m_body.read_part(m_body.read_var());
            if (type == c_meta_end_of_track)
                return finish(delta == 0 ? tick + 1 : tick);
            read_meta(type, data);
        }
    }

private:
    void read_message(long tick)
    {
        if (m_body.peek() > c_data_mask)
            m_running_status = m_body.read_byte();
        require(is_channel_status(m_running_status));
        m_channel = m_running_status & c_channel_mask;

        const int d1 = m_body.read_byte();
        const int d2 = has_one_data_byte(m_running_status & c_kind_mask) ? 0 : m_body.read_byte();
        event& added = m_events.emplace_back(tick, m_running_status, d1, d2);
        if (added.is_note_on() && added.get_note_velocity() == 0)
            added.set_status(c_note_off);
    }

    void read_meta(unsigned char type, byte_reader data)
    {
        if (type == c_meta_sequence_number)
            m_slot = data.remaining() >= 2 ? data.read_short() : 0;
        else if (type == c_meta_track_name)
            m_pattern->set_name(data.read_text(std::min(data.remaining(), c_max_read_name)));
        else if (type == c_meta_sequencer)
            read_block(data);
    }

    /// A block with no room for more than a tag goes on under the tag before it.
    void read_block(byte_reader data)
    {
        if (data.remaining() > c_tag_size)
            m_tag = data.read_long();

        if (m_tag == c_tag_midi_bus && data.remaining() >= 1)
            m_pattern->set_midi_bus(data.read_byte());
        else if (m_tag == c_tag_midi_channel && data.remaining() >= 1)
            m_channel = data.read_byte() & c_channel_mask;
        else if (m_tag == c_tag_time_signature && data.remaining() >= 2)
            read_time_signature(data);
        else if (m_tag == c_tag_triggers)
            read_triggers(data);
        else if (m_tag == c_tag_triggers_old)
            read_old_triggers(data);
    }

    /// The views divide by both numbers.
    void read_time_signature(byte_reader data)
    {
        if (const long beats = data.read_byte(); beats != 0)
            m_pattern->set_bpm(beats);
        if (const long width = data.read_byte(); width != 0)
            m_pattern->set_bw(width);
    }

    void read_triggers(byte_reader data)
    {
        while (data.remaining() >= c_trigger_size) {
            const long start = checked_tick(data.read_long());
            const long last = checked_tick(data.read_long());
            const auto offset = static_cast<std::int32_t>(data.read_long());
            m_pattern->add_trigger(start, last - start + 1, offset, false);
        }
    }

    void read_old_triggers(byte_reader data)
    {
        while (data.remaining() >= c_old_trigger_size) {
            const long start = checked_tick(data.read_long());
            const long end = checked_tick(data.read_long());
            m_pattern->add_trigger(start, end - start, 0, false);
        }
    }

    stored_song::track finish(long length)
    {
        // Scaling can land the end on the last event's tick, which would drop that event.
        if (!m_events.empty())
            length = std::max(length, checked_tick(m_events.back().get_timestamp() + 1));
        m_pattern->set_length(length, false);
        m_pattern->set_midi_channel(m_channel);
        m_pattern->add_events(std::move(m_events));
        return {m_slot, std::move(m_pattern)};
    }

    byte_reader m_body;
    long m_division;
    /// In the file's own ticks.
    long m_time = 0;
    /// Of the last channel message; meta events leave it alone.
    unsigned char m_running_status = 0;
    long m_tag = 0;

    long m_slot = 0;
    unsigned char m_channel = 0;
    std::vector<event> m_events;
    std::unique_ptr<sequence> m_pattern = std::make_unique<sequence>();
};

void read_chunks(byte_reader& file, stored_song& song)
{
    require(file.read_long() == c_header_chunk);
    file.read_long();  // The header's length; it is taken to be the usual one.
    require(file.read_short() == c_song_format);
    const long chunks = file.read_short();
    const long division = file.read_short();
    require(within(division, 1, c_max_division));

    for (long i = 0; i < chunks; ++i) {
        const long id = file.read_long();
        const byte_reader body = file.read_part(file.read_long());
        if (id == c_track_chunk)
            song.tracks.push_back(track_reader{body, division}.read());
    }
}

midi_control read_control(byte_reader& entry)
{
    return {.active = entry.read_byte() != 0,
            .inverse_active = entry.read_byte() != 0,
            .status = entry.read_byte(),
            .data = entry.read_byte(),
            .min_value = entry.read_byte(),
            .max_value = entry.read_byte()};
}

void read_controls(byte_reader& file, stored_song& song)
{
    byte_reader block = file.read_part(file.read_long() * c_control_size);
    while (block.remaining() > 0 && song.controls.size() < c_midi_controls)
        song.controls.push_back({read_control(block), read_control(block), read_control(block)});
}

void read_clocks(byte_reader& file, stored_song& song)
{
    byte_reader block = file.read_part(file.read_long());
    while (block.remaining() > 0 && song.clocks.size() < c_max_buses)
        song.clocks.push_back(to_clock_mode(block.read_byte()));
}

void read_screen_set_names(byte_reader& file, stored_song& song)
{
    const long count = file.read_short();
    for (long set = 0; set < count; ++set) {
        std::string name = file.read_text(file.read_short());
        if (set < c_screen_sets)
            song.screen_set_names.push_back(std::move(name));
    }
}

/// Each block has its fixed turn. Whatever else stands in a tag's place is passed over.
void read_trailer(byte_reader& file, stored_song& song)
{
    const auto next_is = [&](long tag) {
        return file.remaining() > c_tag_size && file.read_long() == tag;
    };
    if (next_is(c_tag_midi_control))
        read_controls(file, song);
    if (file.remaining() >= c_tag_size && file.read_long() == c_tag_midi_clocks)
        read_clocks(file, song);
    if (next_is(c_tag_notepads))
        read_screen_set_names(file, song);
    if (next_is(c_tag_bpm))
        song.bpm = static_cast<int>(std::min<long>(file.read_long(), c_max_bpm));
}

}  // namespace

stored_song read_song(std::span<const unsigned char> file)
{
    stored_song song;
    try {
        byte_reader reader{file};
        read_chunks(reader, song);
        read_trailer(reader, song);
        song.complete = true;
    } catch (const unreadable_song&) {
        song.complete = false;
    }
    return song;
}
