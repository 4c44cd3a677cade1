/*
 * Sends to or receives from one PortMidi stream, which init_out() or init_in() opens. Output ends
 * in write(), which tracks the device's health and stays silent for a while after a failure. The
 * transport methods and clock() share m_last_tick, which decides the pulses that are due. Input
 * moves from PortMidi into m_waiting, from which read() takes one message at a time.
 */
#include "midi/midibus_portmidi.hpp"

#include "base/arithmetic.hpp"
#include "base/constants.hpp"
#include "base/text.hpp"
#include "base/timing.hpp"
#include "midi/bus_log.hpp"

#include <algorithm>
#include <cstdio>
#include <portmidi.h>

namespace {

constexpr std::size_t c_max_name_length = 58;
constexpr int c_buffer_events = 100;
constexpr int c_short_message_size = 3;
constexpr long c_retry_pause_ms = 1000;

/// Prints PortMidi's complaint, if `result` is one.
bool succeeded(const char* call, int result)
{
    if (result < 0)
        std::printf("%s: %s\n", call, Pm_GetErrorText(static_cast<PmError>(result)));
    return result >= 0;
}

}  // namespace

// The displayed name is cut to length, prefix included. m_device_name stays whole, because
// reopen_buses() compares it with PortMidi's own names.
midibus::midibus(int id, int device, const char* device_name)
    : m_id(id), m_device(device), m_polled(device != 0), m_device_name(device_name),
      m_name(formatted("[%d] %s", id, device_name).substr(0, c_max_name_length))
{
    logToFile("midibus starting: ", (m_name + "\n").c_str());
    print();
}

midibus::~midibus()
{
    if (m_stream != nullptr)
        Pm_Close(m_stream);
}

bool midibus::init_out()
{
    return succeeded("Pm_OpenOutput", Pm_OpenOutput(&m_stream, m_device, nullptr, c_buffer_events,
                                                    nullptr, nullptr, 0));
}

bool midibus::init_in()
{
    return succeeded("Pm_OpenInput",
                     Pm_OpenInput(&m_stream, m_device, nullptr, c_buffer_events, nullptr, nullptr));
}

void midibus::degrade(health to)
{
    if (m_health == health::working)
        std::printf("Lost contact with %s\n", m_name.c_str());
    // The enumerators run from worst to best, so the minimum never improves the health: an
    // unplugged bus stays unplugged when a write fails too.
    m_health = std::min(m_health, to);
}

void midibus::save_input()
{
    if (m_stream == nullptr)
        return;
    fetch_input();
    m_waiting.push_back(c_input_lost);
}

void midibus::close()
{
    if (m_stream != nullptr && Pm_Close(std::exchange(m_stream, nullptr)) != pmNoError)
        degrade(health::unplugged);
}

void midibus::print() const
{
    std::printf("%s", m_name.c_str());
    logToFile(m_name.c_str(), "\n");
}

void midibus::write(unsigned char status, int d1, int d2)
{
    // After a failure at 5000 ms, messages are dropped until 6000 ms, which keeps a dead device
    // from causing a recovery with every message.
    if (m_health == health::gone || (m_health != health::working && clock_ms() < m_retry_ms))
        return;
    PmEvent message{Pm_Message(status, d1, d2), 0};
    // A missing stream counts as a failed write, so a bus that could not be reopened gets another
    // try through recover() after the pause.
    if (m_stream != nullptr && Pm_Write(m_stream, &message, 1) >= 0) {
        m_health = health::working;
        return;
    }
    degrade(health::failing);
    m_write_failed = true;
    m_retry_ms = clock_ms() + c_retry_pause_ms;
}

/// Writes a transport message, unless this bus is not clocked.
void midibus::announce(unsigned char status, int d1, int d2)
{
    if (m_clock_type != clock_e::off)
        write(status, d1, d2);
}

void midibus::play(const event& message, unsigned char channel)
{
    const std::lock_guard guard{m_mutex};
    write(message.get_status() + (channel & c_channel_mask), message.get_data1(),
          message.get_data2());
}

void midibus::sysex(const event& /*message*/) {}

void midibus::set_clock_mod(long sixteenths)
{
    if (sixteenths >= 1)
        m_clock_mod = static_cast<int>(std::min<long>(sixteenths, std::numeric_limits<int>::max()));
}

void midibus::start()
{
    m_last_tick = -1;
    announce(c_midi_start);
}

void midibus::stop()
{
    m_last_tick = -1;
    announce(c_midi_stop);
}

void midibus::continue_from(long tick)
{
    const int sixteenths = static_cast<int>(tick / c_ticks_per_sixteenth);
    m_last_tick = round_up(tick, c_ticks_per_sixteenth) - 1;
    announce(c_midi_continue);
    // Song Position takes a 14-bit number, low seven bits first: 200 goes out as 72 and 1.
    announce(c_song_position, sixteenths & c_data_mask, (sixteenths >> 7) & c_data_mask);
}

void midibus::init_clock(long tick)
{
    // Read once, since the mode is atomic and may change between the tests below.
    const clock_e mode = m_clock_type;
    if (mode == clock_e::pos && tick != 0) {
        continue_from(tick);
    } else if (mode == clock_e::mod || tick == 0) {
        start();
        // Must follow start(), which resets m_last_tick to -1. With a modulo of 64, a run from
        // tick 0 is clocked at once, and one from tick 1 only from 64 sixteenths on.
        m_last_tick = round_up(tick, long{m_clock_mod} * c_ticks_per_sixteenth) - 1;
    } else {
        m_last_tick = tick - 1;  // See clock().
    }
}

void midibus::jump_clock(long tick)
{
    if (m_clock_type == clock_e::pos)
        continue_from(tick);
    else
        m_last_tick = tick - 1;
}

void midibus::clock(long tick)
{
    const std::lock_guard guard{m_mutex};
    // An unclocked bus keeps up too, or switching its clock on would send the whole past at once.
    if (m_clock_type == clock_e::off)
        m_last_tick = tick;
    // If m_last_tick is one pulse length and `tick` is three, the pulses at two and three lengths
    // are sent. A repeated tick sends nothing.
    for (long pulse = round_up(m_last_tick + 1, c_ticks_per_clock); pulse <= tick;
         pulse += c_ticks_per_clock)
        write(c_midi_clock);
    // init_clock() may have put m_last_tick ahead of `tick`. Keeping the larger value holds the
    // pulses back until that point is reached.
    m_last_tick = std::max(m_last_tick, tick);
}

/// Empties PortMidi's queue. It reports an overflow only to a read that finds it empty, and takes
/// no more input until then.
void midibus::fetch_input()
{
    if (!m_polled || m_stream == nullptr)
        return;
    const int available = Pm_Poll(m_stream);
    if (!succeeded("Pm_Poll", available) || available == 0)
        return;
    int count = 0;
    for (PmEvent raw{}; (count = Pm_Read(m_stream, &raw, 1)) > 0;)
        m_waiting.push_back(raw.message);
    if (!succeeded("Pm_Read", count))
        m_waiting.push_back(c_input_lost);
}

int midibus::poll_for_midi()
{
    if (m_waiting.empty())
        fetch_input();
    return m_waiting.empty() ? 0 : 1;
}

bool midibus::read(event& message)
{
    if (poll_for_midi() == 0)
        return false;
    const PmMessage raw = m_waiting.front();
    m_waiting.pop_front();
    // Tested after the removal, so that messages read while input is disabled do not turn up late
    // once it is enabled.
    if (!m_input)
        return false;

    message.set_status(Pm_MessageStatus(raw));
    message.set_size(c_short_message_size);
    message.set_data(Pm_MessageData1(raw), Pm_MessageData2(raw));
    // In MIDI, a note-on with velocity 0 means a note-off.
    if (message.is_note_on() && message.get_note_velocity() == 0)
        message.set_status(c_note_off);
    return true;
}
