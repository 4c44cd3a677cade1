/*
 * Plays the part of PortMidi in memory: the Pm_ functions at the end serve the program under test,
 * while those in fake_midi let a test script the devices and read the results. Both sides meet in
 * one system_state, and each function that touches it holds its single mutex. A stream handle is a
 * pointer to a port, so input travels from receive() through the queue of that port to Pm_Read(),
 * and output from Pm_Write() to the sink or the record. There are no devices until reset() has
 * been called.
 */
#include "support/fake_portmidi.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <mutex>
#include <portmidi.h>
#include <utility>

namespace {

struct port {
    fake_midi::device device;
    // The index in `ports`, which outlasts a restart. If port 1 of three has gone, PortMidi's id 1
    // then means port 2, but messages written there still carry 2.
    int number = 0;
    PmDeviceInfo info{};
    fake_midi::condition condition = fake_midi::condition::working;
    bool open = false;
    std::deque<PmMessage> waiting{};
    // The buffer size given at opening, which bounds `waiting`.
    std::size_t room = 0;
    bool overflowed = false;
    bool poll_fails = false;
    std::array<std::array<int, 128>, 16> sounding{};
};

struct system_state {
    // It is not recursive, so list_ports() and count_note() leave the locking to their callers.
    std::mutex mutex;
    // A deque keeps its elements in place when it grows at the end. That matters because `listed`,
    // the stream handles and the name in each port's own `info` are plain pointers to or into a
    // port.
    std::deque<port> ports;
    /// The ports that were there at the last start, by PortMidi's numbers.
    std::vector<port*> listed;
    bool jammed = false;
    int restarts = 0;
    fake_midi::messages output;
    std::function<void(const fake_midi::message&)> sink;
    int open_streams = 0;
    int sounding_notes = 0;
};

system_state& state()
{
    // Never destroyed: where the stand-in is preloaded, its thread outlives main().
    static auto* const instance = new system_state;
    return *instance;
}

void list_ports()
{
    state().listed.clear();
    for (port& p : state().ports) {
        if (p.condition != fake_midi::condition::gone)
            state().listed.push_back(&p);
    }
    state().jammed = false;
}

// Serves inputs and outputs alike. A device that refuses to open yields a null handle and is not
// counted as open; an id beyond the list makes at() throw.
PmError open_stream(PortMidiStream** stream, PmDeviceID device, int32_t buffer)
{
    const std::lock_guard guard{state().mutex};
    port& opened = *state().listed.at(device);
    *stream = opened.device.opens ? &opened : nullptr;
    if (*stream == nullptr)
        return pmHostError;
    opened.open = true;
    opened.room = buffer;
    ++state().open_streams;
    return pmNoError;
}

// A note-on with velocity 0 ends a note, as MIDI defines it. Two note-ons for note 60 count 2 and
// take two note-offs to end; a third note-off changes nothing, so no count falls below 0.
void count_note(port& target, const fake_midi::message& m)
{
    int& sounding = target.sounding[m.status & 0x0F][m.d1 & 0x7F];
    const int kind = m.status & 0xF0;
    const bool starts = kind == 0x90 && m.d2 > 0;
    const bool ends = !starts && (kind == 0x80 || kind == 0x90) && sounding > 0;
    const int change = starts ? 1 : ends ? -1 : 0;
    sounding += change;
    state().sounding_notes += change;
}

}  // namespace

namespace fake_midi {

std::ostream& operator<<(std::ostream& out, const message& m)
{
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "{0x%02X, %d, %d, device %d}", m.status, m.d1, m.d2,
                  m.device);
    return out << text.data();
}

void reset(const std::vector<device>& devices)
{
    const std::lock_guard guard{state().mutex};
    // Handles from before this point dangle, so whoever holds streams has to be finished with them
    // first.
    state().ports.clear();
    for (const device& d : devices) {
        const int number = static_cast<int>(state().ports.size());
        port& added = state().ports.emplace_back(port{d, number});
        added.info.interf = "Fake";
        // Points to the name stored in the port, not to that of `d`, which belongs to the caller.
        added.info.name = added.device.name.data();
        added.info.input = d.input ? 1 : 0;
        added.info.output = d.output ? 1 : 0;
    }
    // Pm_Initialize() would lock the mutex a second time and count as a restart.
    list_ports();
    state().restarts = 0;
    state().output.clear();
    state().sink = nullptr;
    state().open_streams = 0;
    state().sounding_notes = 0;
}

int open_streams()
{
    const std::lock_guard guard{state().mutex};
    return state().open_streams;
}

int restarts()
{
    const std::lock_guard guard{state().mutex};
    return state().restarts;
}

void set_condition(int device, condition now)
{
    const std::lock_guard guard{state().mutex};
    state().ports.at(device).condition = now;
}

void receive(int device, int status, int d1, int d2)
{
    const std::lock_guard guard{state().mutex};
    port& source = state().ports.at(device);
    if (!source.open)
        return;
    // With room for 2, the third message sets the flag and is dropped, and so are later ones until
    // Pm_Read() clears it, even if there is room again by then.
    source.overflowed |= source.waiting.size() == source.room;
    if (!source.overflowed)
        source.waiting.push_back(Pm_Message(status, d1, d2));
}

void fail_next_poll(int device)
{
    const std::lock_guard guard{state().mutex};
    state().ports.at(device).poll_fails = true;
}

messages take_output()
{
    const std::lock_guard guard{state().mutex};
    return std::exchange(state().output, {});
}

void set_sink(std::function<void(const message&)> sink)
{
    const std::lock_guard guard{state().mutex};
    state().sink = std::move(sink);
}

int sounding_notes()
{
    const std::lock_guard guard{state().mutex};
    return state().sounding_notes;
}

}  // namespace fake_midi

PmError Pm_Initialize()
{
    const std::lock_guard guard{state().mutex};
    list_ports();
    ++state().restarts;
    return pmNoError;
}

PmError Pm_Terminate()
{
    return pmNoError;
}

const char* Pm_GetErrorText(PmError error)
{
    return error == pmBufferOverflow ? "fake overflow" : "fake error";
}

int Pm_CountDevices()
{
    const std::lock_guard guard{state().mutex};
    return static_cast<int>(state().listed.size());
}

const PmDeviceInfo* Pm_GetDeviceInfo(PmDeviceID device)
{
    const std::lock_guard guard{state().mutex};
    return &state().listed.at(device)->info;
}

PmError Pm_OpenOutput(PortMidiStream** stream, PmDeviceID device, void* /*driver*/, int32_t buffer,
                      PmTimeProcPtr /*time*/, void* /*time_info*/, int32_t /*latency*/)
{
    return open_stream(stream, device, buffer);
}

PmError Pm_OpenInput(PortMidiStream** stream, PmDeviceID device, void* /*driver*/, int32_t buffer,
                     PmTimeProcPtr /*time*/, void* /*time_info*/)
{
    return open_stream(stream, device, buffer);
}

PmError Pm_Close(PortMidiStream* stream)
{
    const std::lock_guard guard{state().mutex};
    port& closed = *static_cast<port*>(stream);
    // The stream counts as closed even when the device has gone and an error is returned.
    closed.open = closed.overflowed = false;
    closed.waiting.clear();
    --state().open_streams;
    return closed.condition == fake_midi::condition::gone ? pmHostError : pmNoError;
}

PmError Pm_Write(PortMidiStream* stream, PmEvent* events, int32_t count)
{
    const std::lock_guard guard{state().mutex};
    port& target = *static_cast<port*>(stream);
    // The flag belongs to the whole system, so after a write to a frozen device a write to a
    // working one fails too. list_ports() clears it, but a device that is still frozen sets it
    // again at its next write.
    state().jammed |= target.condition != fake_midi::condition::working;
    if (state().jammed)
        return pmHostError;
    for (int i = 0; i < count; ++i) {
        const PmMessage word = events[i].message;
        const fake_midi::message m{Pm_MessageStatus(word), Pm_MessageData1(word),
                                   Pm_MessageData2(word), target.number};
        count_note(target, m);
        // The sink runs with the mutex held; calling a function that locks it from there would
        // deadlock.
        if (state().sink)
            state().sink(m);
        else
            state().output.push_back(m);
    }
    return pmNoError;
}

PmError Pm_Poll(PortMidiStream* stream)
{
    const std::lock_guard guard{state().mutex};
    port& source = *static_cast<port*>(stream);
    // The exchange clears the request, so just one poll fails.
    if (std::exchange(source.poll_fails, false))
        return pmHostError;
    return source.waiting.empty() ? pmNoData : pmGotData;
}

int Pm_Read(PortMidiStream* stream, PmEvent* events, int32_t count)
{
    const std::lock_guard guard{state().mutex};
    port& source = *static_cast<port*>(stream);
    int read = 0;
    for (; read < count && !source.waiting.empty(); ++read) {
        events[read] = {source.waiting.front(), 0};
        source.waiting.pop_front();
    }
    // The flag is looked at only when the queue ran out before `count` was reached. With one event
    // per read and 2 waiting, two reads return 1 and the third reports the overflow and lets input
    // in again.
    return read < count && std::exchange(source.overflowed, false) ? pmBufferOverflow : read;
}
