#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Status bytes; those of channel messages without their channel.
constexpr unsigned char c_note_off = 0x80;
constexpr unsigned char c_note_on = 0x90;
constexpr unsigned char c_aftertouch = 0xA0;
constexpr unsigned char c_control_change = 0xB0;
constexpr unsigned char c_program_change = 0xC0;
constexpr unsigned char c_channel_pressure = 0xD0;
constexpr unsigned char c_pitch_wheel = 0xE0;
constexpr unsigned char c_sysex = 0xF0;
constexpr unsigned char c_song_position = 0xF2;
constexpr unsigned char c_sysex_end = 0xF7;
constexpr unsigned char c_midi_clock = 0xF8;
constexpr unsigned char c_midi_start = 0xFA;
constexpr unsigned char c_midi_continue = 0xFB;
constexpr unsigned char c_midi_stop = 0xFC;
/// Undefined in MIDI. An input bus puts it where incoming messages may be missing.
constexpr unsigned char c_input_lost = 0xF4;

constexpr unsigned char c_kind_mask = 0xF0;
constexpr unsigned char c_channel_mask = 0x0F;
constexpr unsigned char c_data_mask = 0x7F;

constexpr bool is_channel_status(unsigned char status)
{
    return status >= c_note_off && status < c_sysex;
}

/// Whether messages of this kind carry one data byte rather than two.
constexpr bool has_one_data_byte(unsigned char kind)
{
    return kind == c_program_change || kind == c_channel_pressure;
}

/// One MIDI message at a tick of a pattern, with the flags that editing needs.
class event {
public:
    event() = default;
    event(long tick, unsigned char status, int d1, int d2)
    {
        set_timestamp(tick);
        set_status(status);
        set_data(d1, d2);
    }

    void set_timestamp(long tick) { m_timestamp = static_cast<std::uint32_t>(tick); }
    long get_timestamp() const { return m_timestamp; }
    void mod_timestamp(long modulus) { set_timestamp(get_timestamp() % modulus); }

    /// A channel message loses its channel; the pattern's own is added on output.
    void set_status(unsigned char status)
    {
        m_status = status < c_sysex ? status & c_kind_mask : status;
    }
    unsigned char get_status() const { return m_status; }
    bool is_note_on() const { return m_status == c_note_on; }
    bool is_note_off() const { return m_status == c_note_off; }
    bool is_note() const { return is_note_on() || is_note_off(); }
    /// Whether the status matches and, for a control change, the controller too.
    bool is_kind(unsigned char status, unsigned char cc) const
    {
        return m_status == status && (status != c_control_change || m_data1 == cc);
    }

    // Data bytes keep their low seven bits, so a value that leaves 0..127 wraps around.
    void set_data(int d1) { m_data1 = d1 & c_data_mask; }
    void set_data(int d1, int d2)
    {
        set_data(d1);
        m_data2 = d2 & c_data_mask;
    }
    void get_data(unsigned char* d1, unsigned char* d2) const
    {
        *d1 = m_data1;
        *d2 = m_data2;
    }
    unsigned char get_data1() const { return m_data1; }
    unsigned char get_data2() const { return m_data2; }
    void increment_data1() { set_data(m_data1 + 1); }
    void decrement_data1() { set_data(m_data1 - 1); }
    void increment_data2() { set_data(m_data1, m_data2 + 1); }
    void decrement_data2() { set_data(m_data1, m_data2 - 1); }
    void set_note(int note) { set_data(note); }
    int get_note() const { return m_data1; }
    int get_note_velocity() const { return m_data2; }

    /// The data byte that a musician thinks of as the event's value: the message's last.
    int get_value() const { return has_one_data_byte(m_status) ? m_data1 : m_data2; }
    void set_value(int value);

    /// Partners lie in one array. The link is kept as the distance between them, so that it
    /// survives when the array is copied or moved as a whole.
    void link(const event* partner)
    {
        m_linked = static_cast<std::int32_t>(partner - this);
        m_linked_flag = true;
    }
    event* get_linked() { return this + m_linked; }
    const event* get_linked() const { return this + m_linked; }
    bool is_linked() const { return m_linked_flag; }
    void clear_link() { m_linked_flag = m_restrike = false; }

    /// Set on a note-on, and on the note-offs at its tick that end earlier notes of its pitch. They
    /// lie after it in a list, but must be heard before it.
    void set_restrike(bool restrike) { m_restrike = restrike; }
    bool is_restrike() const { return m_restrike; }

    void select() { m_selected = true; }
    void unselect() { m_selected = false; }
    void set_selected(bool selected) { m_selected = selected; }
    bool is_selected() const { return m_selected; }

    /// Marked events are about to be removed.
    void mark() { m_marked = true; }
    void unmark() { m_marked = false; }
    bool is_marked() const { return m_marked; }

    /// Painted events were made by the pencil stroke that is under way.
    void paint() { m_painted = true; }
    void unpaint() { m_painted = false; }
    bool is_painted() const { return m_painted; }

    void set_size(long size) { m_size = static_cast<std::int32_t>(size); }
    void start_sysex();
    /// Answers whether more is to come: false once the bytes hold the end of the message.
    bool append_sysex(const unsigned char* bytes, long count);
    const unsigned char* get_sysex() const;

    /// Orders the events of one tick: programs, controllers, pressure and pitch, then notes.
    int get_rank() const
    {
        switch (m_status) {
        case c_note_off: return 256;
        case c_note_on: return 144;
        case c_aftertouch:
        case c_channel_pressure:
        case c_pitch_wheel: return 80;
        case c_control_change: return 16;
        default: return 0;
        }
    }
    bool operator<(const event& other) const
    {
        return m_timestamp != other.m_timestamp ? m_timestamp < other.m_timestamp
                                                : get_rank() < other.get_rank();
    }

    void print() const;

private:
    /// Bytes that are copied with their owner and take only a pointer's room while there are none.
    class payload {
    public:
        payload() = default;
        payload(const payload& other)
            : bytes(other.bytes ? std::make_unique<buffer>(*other.bytes) : nullptr)
        {
        }
        payload(payload&&) = default;
        payload& operator=(const payload& other) { return *this = payload{other}; }
        payload& operator=(payload&&) = default;
        ~payload() = default;

        using buffer = std::vector<unsigned char>;
        std::unique_ptr<buffer> bytes;
    };

    payload m_sysex;
    std::uint32_t m_timestamp = 0;
    std::int32_t m_linked = 0;
    std::int32_t m_size = 0;
    unsigned char m_status = c_note_off;
    unsigned char m_data1 = 0;
    unsigned char m_data2 = 0;
    bool m_linked_flag : 1 = false;
    bool m_restrike : 1 = false;
    bool m_selected : 1 = false;
    bool m_marked : 1 = false;
    bool m_painted : 1 = false;
};
