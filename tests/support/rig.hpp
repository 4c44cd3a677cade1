#pragma once

#include "engine/perform.hpp"
#include "support/fake_portmidi.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// A fresh, empty working directory for as long as this lives.
class scratch_directory {
public:
    scratch_directory();
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    ~scratch_directory();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);

/// What `action` prints to standard output, which it is kept from reaching.
std::string printed_by(const std::function<void()>& action);

/// Waits until `condition` holds; false if it does not within a generous time.
bool eventually(const std::function<bool()>& condition);

/// An engine on stand-in devices, in a scratch directory. No thread runs until a test launches it.
/// Fixtures derive from this and from testing::Test.
struct rig {
    // PortMidi device numbers: the two output buses and the one input bus, which is enabled.
    static constexpr int c_synth = 0;
    static constexpr int c_keyboard = 1;
    static constexpr int c_drums = 2;

    rig();

    /// Replaces the engine by a new one on other devices.
    void restart_with(const std::vector<fake_midi::device>& devices);
    /// Fills a slot from a list as described at add_to().
    sequence& pattern(int slot, const std::string& events = "", long length = c_ticks_per_whole);
    /// Makes a message arrive at the input bus and handles it as the input thread would.
    void receive(int status, int d1 = 0, int d2 = 0);
    /// Runs the playback pass that is due `milliseconds` after the last one.
    void pass(long milliseconds = 0);

    scratch_directory directory;
    std::unique_ptr<perform> engine;
    long now_ms = 1000;
};

/// Adds the events of a blank-separated list, in which
///     60@0-96     is note 60 from tick 0 to tick 96,
///     60@0-       a note-on without a partner, and 60@-96 such a note-off,
///     B0:7:64@12  any other event: its status in hexadecimal, its data bytes and its tick.
/// A star in front selects the event. Notes have velocity 100.
void add_to(sequence& pattern, const std::string& events);
/// The pattern's events in the notation of add_to(), in order.
std::string events_of(sequence& pattern);

/// What has been written to the devices since the last call, as a blank-separated list in which
///     +60 and -60  are a note-on and a note-off on the first channel,
///     B0:7:64      any other channel message,
///     start, continue, stop, clock and position:32 (in sixteenths) the transport.
std::string heard();

/// Adds the triggers of a blank-separated list such as "0-767 *768-1535+96": a star if it is
/// selected, its first and last tick, and its offset unless that is 0.
void add_triggers_to(sequence& pattern, const std::string& triggers);
std::string triggers_of(sequence& pattern);
