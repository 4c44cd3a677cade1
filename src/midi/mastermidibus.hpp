#pragma once

#include "base/constants.hpp"
#include "midi/midibus_portmidi.hpp"

#include <array>
#include <memory>
#include <vector>

class sequence;

/// The bus set: every MIDI device as a numbered bus, and the rest of the program's only way to
/// them. Bus numbers that name no open bus are ignored. PortMidi is not thread-safe, so every call
/// into it is made under this object's lock.
class mastermidibus {
public:
    mastermidibus();
    mastermidibus(const mastermidibus&) = delete;
    mastermidibus& operator=(const mastermidibus&) = delete;
    ~mastermidibus();

    /// Opens the devices. Called once, before any thread starts; no bus comes or goes after it.
    void init();
    void print() const;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    int get_num_out_buses() const { return static_cast<int>(m_buses_out.size()); }
    int get_num_in_buses() const { return static_cast<int>(m_buses_in.size()); }
    std::string get_midi_out_bus_name(int bus) const;
    std::string get_midi_in_bus_name(int bus) const;

    // What is set before init() is remembered and applied when the bus opens.
    void set_clock(unsigned char bus, clock_e mode);
    clock_e get_clock(unsigned char bus) const;
    void set_input(unsigned char bus, bool enabled);
    bool get_input(unsigned char bus) const;

    void set_bpm(int bpm) { m_bpm = bpm; }
    int get_bpm() const { return m_bpm; }
    void set_ppqn(int ppqn) { m_ppqn = ppqn; }
    int get_ppqn() const { return m_ppqn; }

    void play(unsigned char bus, const event& message, unsigned char channel);
    void sysex(const event& message);
    /// Nothing to do: see midibus::flush().
    void flush() {}

    // The transport, handed to every output bus; see midibus.
    void start();
    void stop();
    void continue_from(long tick);
    void init_clock(long tick);
    void jump_clock(long tick);
    void clock(long tick);

    /// Names the pattern that receives incoming channel messages in place of MIDI control.
    /// Windows go through perform::set_sequence_input(), which also waits for the input thread.
    void set_sequence_input(bool dumping, sequence* target);
    /// The recording target, or null.
    sequence* get_sequence_input() const { return m_dumping_input ? m_seq.load() : nullptr; }

    /// 1 if input is waiting; otherwise sleeps a millisecond and answers 0.
    int poll_for_midi();
    bool is_more_input();
    /// Reads the next message of the first enabled bus that has one.
    bool get_midi_event(event& message);

private:
    using bus_list = std::vector<std::unique_ptr<midibus>>;

    template <typename Step, typename... Arguments>
    void on_every_output(Step step, const Arguments&... arguments);
    template <typename Step, typename... Arguments>
    void on_output(midibus& bus, Step step, const Arguments&... arguments);
    void recover();

    bus_list m_buses_out;
    bus_list m_buses_in;
    std::array<clock_e, c_max_buses> m_init_clock{};
    std::array<bool, c_max_buses> m_init_input{};
    std::atomic<int> m_ppqn = c_ticks_per_quarter;
    std::atomic<int> m_bpm = c_default_bpm;
    std::atomic<bool> m_dumping_input = false;
    std::atomic<sequence*> m_seq = nullptr;
    mutex m_mutex;
};
