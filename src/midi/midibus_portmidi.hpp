#pragma once

#include "base/mutex.hpp"
#include "midi/event.hpp"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

/// What an output bus tells its device about the transport. Files store these numbers.
enum class clock_e {
    off = 0,  ///< Nothing.
    pos = 1,  ///< Clock; a start after tick 0 is sent as Continue and Song Position.
    mod = 2,  ///< Start at once, and clock from the next multiple of the clock start modulo.
};

/// The mode that a stored number stands for; an unknown number means off.
constexpr clock_e to_clock_mode(long number)
{
    return number == 1 ? clock_e::pos : number == 2 ? clock_e::mod : clock_e::off;
}

/// One PortMidi device, opened for output or for input. Only the bus set holds buses.
class midibus {
public:
    /// How sure it is that the device is still there, from not at all upward.
    enum class health {
        gone,       ///< It left PortMidi's list; the bus is silent for good.
        unplugged,  ///< Its connection was found broken.
        failing,    ///< It did not take its last message.
        working,
    };

    static constexpr int c_default_clock_mod = 64;

    midibus(int id, int device, const char* device_name);
    midibus(const midibus&) = delete;
    midibus& operator=(const midibus&) = delete;
    ~midibus();

    bool init_out();
    bool init_in();

    // For mastermidibus::recover().
    /// Whether a write has failed since the last question.
    bool take_failure() { return std::exchange(m_write_failed, false); }
    health get_health() const { return m_health; }
    /// Names the bus on the console, unless it was in trouble already.
    void degrade(health to);
    /// Takes over the waiting input, and notes that what comes next will be missed.
    void save_input();
    void close();
    const std::string& get_device_name() const { return m_device_name; }
    void set_device(int device) { m_device = device; }

    int get_id() const { return m_id; }
    const std::string& get_name() const { return m_name; }
    void print() const;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    void play(const event& message, unsigned char channel);
    /// System-exclusive messages are not passed on.
    void sysex(const event& message);
    /// Nothing to do: the stream has no latency, so every message leaves at once.
    void flush() {}

    void set_clock(clock_e mode) { m_clock_type = mode; }
    clock_e get_clock() const { return m_clock_type; }
    /// The clock start modulo of all buses, in sixteenth notes. Values below 1 are ignored.
    static void set_clock_mod(long sixteenths);
    static int get_clock_mod() { return m_clock_mod; }

    void start();
    void stop();
    void continue_from(long tick);
    /// Announces a run that starts at `tick`, in the way the clock mode asks for.
    void init_clock(long tick);
    /// Moves a running clock to `tick` without sending the pulses in between.
    void jump_clock(long tick);
    /// Sends the pulses that are due up to and including `tick`.
    void clock(long tick);

    void set_input(bool enabled) { m_input = enabled; }
    bool get_input() const { return m_input; }
    /// 1 if input is waiting, else 0.
    int poll_for_midi();
    /// Takes the next waiting message, if there is one; it is dropped unless input is enabled.
    bool read(event& message);

private:
    void write(unsigned char status, int d1 = 0, int d2 = 0);
    void announce(unsigned char status, int d1 = 0, int d2 = 0);
    void fetch_input();

    inline static std::atomic<int> m_clock_mod = c_default_clock_mod;

    int m_id;
    int m_device;
    /// On some systems device 0 is the MIDI mapper, which must not be polled.
    bool m_polled;
    std::string m_device_name;
    std::string m_name;
    std::atomic<clock_e> m_clock_type = clock_e::off;
    std::atomic<bool> m_input = false;
    /// The last tick for which clock pulses have been considered.
    long m_last_tick = -1;
    health m_health = health::working;
    bool m_write_failed = false;
    /// When a device that has failed may be tried again.
    long m_retry_ms = 0;
    /// Messages fetched from PortMidi and not yet read.
    std::deque<std::int32_t> m_waiting;
    mutex m_mutex;
    /// A PortMidiStream, which PortMidi defines as void.
    void* m_stream = nullptr;
};
