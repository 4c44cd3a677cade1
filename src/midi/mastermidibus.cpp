/*
 * Keeps PortMidi's devices as two numbered lists of buses, one for output and one for input.
 * init() fills the lists, and find_bus() later turns a number into a bus or null. Output goes
 * through on_output(), which runs one midibus method and then asks that bus whether a write
 * failed. If so, recover() closes the streams, restarts PortMidi and finds the devices again by
 * name, while the buses keep their numbers. Input is polled and read bus by bus, in list order.
 */
#include "midi/mastermidibus.hpp"

#include "base/text.hpp"
#include "base/timing.hpp"
#include "midi/bus_log.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <portmidi.h>

namespace {

using bus_list = std::vector<std::unique_ptr<midibus>>;

midibus* find_bus(const bus_list& buses, int number)
{
    return number >= 0 && number < std::ssize(buses) ? buses[number].get() : nullptr;
}

std::string name_of(const midibus* bus)
{
    return bus != nullptr ? bus->get_name() : std::string{};
}

/// Opens a device as the list's next bus. One that fails, or finds the list full, gets no number.
void open_bus(bus_list& buses, int device, const char* name, bool (midibus::*open)(),
              const char* direction)
{
    bool opened = false;
    if (buses.size() < c_max_buses) {
        // The id is the list's size before the bus joins it, so it equals the bus's index, on
        // which find_bus() relies. If the second of three devices fails to open, the third becomes
        // bus 1.
        auto bus = std::make_unique<midibus>(static_cast<int>(buses.size()), device, name);
        opened = std::invoke(open, *bus);
        if (opened)
            buses.push_back(std::move(bus));
    }
    logToFile(formatted("  -- %s%s\n", direction, opened ? "" : " failed").c_str());
}

/// The numbers of the listed devices of one name and direction.
std::deque<int> devices_called(const std::string& name, int PmDeviceInfo::*direction)
{
    std::deque<int> devices;
    for (int device = 0; device < Pm_CountDevices(); ++device) {
        const PmDeviceInfo& info = *Pm_GetDeviceInfo(device);
        if (info.*direction != 0 && info.name == name)
            devices.push_back(device);
    }
    return devices;
}

/// Finds each bus its device again, by name. Namesakes keep their order, and where some of them
/// are missing, those in the worst health go without.
void reopen_buses(const bus_list& buses, int PmDeviceInfo::*direction, bool (midibus::*open)())
{
    std::map<std::string, std::deque<int>> unclaimed;
    for (auto next = buses.begin(); next != buses.end();) {
        midibus& bus = **next++;
        const std::string& name = bus.get_device_name();
        // Only the first bus of a name stores a queue here, since try_emplace() leaves an existing
        // one alone. Namesakes thus share one queue, and none gets a device that another has
        // claimed.
        auto& devices = unclaimed.try_emplace(name, devices_called(name, direction)).first->second;
        // Counts later namesakes in strictly better health. With one device left for a failing bus
        // and a working one after it, the failing bus has one rival and gives way; of two equally
        // healthy buses, the first takes the device.
        const long rivals = std::count_if(next, buses.end(), [&](const auto& later) {
            return later->get_device_name() == name && later->get_health() > bus.get_health();
        });

        if (std::ssize(devices) <= rivals)
            bus.degrade(midibus::health::gone);
        // A namesake that refuses to open never had a bus. A gone bus only holds its place.
        for (bool placed = false; !placed && std::ssize(devices) > rivals; devices.pop_front()) {
            bus.set_device(devices.front());
            placed = bus.get_health() == midibus::health::gone || std::invoke(open, bus);
        }
    }
}

void log_buses(const char* heading, const bus_list& buses)
{
    logToFile(heading);
    for (const auto& bus : buses)
        logToFile("bus: ", (bus->get_name() + "\n").c_str());
}

}  // namespace

mastermidibus::mastermidibus()
{
    Pm_Initialize();
}

mastermidibus::~mastermidibus()
{
    // Destroying a bus closes its stream, which must happen before PortMidi shuts down. Left to
    // the members' own destruction, it would come after Pm_Terminate().
    m_buses_out.clear();
    m_buses_in.clear();
    Pm_Terminate();
}

void mastermidibus::init()
{
    const int devices = Pm_CountDevices();
    for (int device = 0; device < devices; ++device) {
        const PmDeviceInfo& info = *Pm_GetDeviceInfo(device);
        const std::string line = formatted("[0x%x] [%s] [%s] input[%d] output[%d]\n", device,
                                           info.interf, info.name, info.input, info.output);
        std::printf("%s", line.c_str());
        logToFile(line.c_str());
        if (info.output != 0)
            open_bus(m_buses_out, device, info.name, &midibus::init_out, "output");
        if (info.input != 0)
            open_bus(m_buses_in, device, info.name, &midibus::init_in, "input");
    }

    set_bpm(c_default_bpm);
    set_ppqn(c_ticks_per_quarter);
    set_sequence_input(false, nullptr);
    // Settings made before the buses existed take effect now. Each id is below c_max_buses,
    // because open_bus() stops there, and so is a valid index.
    for (const auto& bus : m_buses_out)
        bus->set_clock(m_init_clock[bus->get_id()]);
    for (const auto& bus : m_buses_in)
        bus->set_input(m_init_input[bus->get_id()]);
    print();
}

void mastermidibus::print() const
{
    std::printf("Available Buses\n");
    for (const auto& bus : m_buses_out)
        std::printf("%s\n", bus->get_name().c_str());
    log_buses("Available Out Buses\n", m_buses_out);
    log_buses("Available In Buses\n", m_buses_in);
}

std::string mastermidibus::get_midi_out_bus_name(int bus) const
{
    return name_of(find_bus(m_buses_out, bus));
}

std::string mastermidibus::get_midi_in_bus_name(int bus) const
{
    return name_of(find_bus(m_buses_in, bus));
}

void mastermidibus::set_clock(unsigned char bus, clock_e mode)
{
    const std::lock_guard guard{m_mutex};
    if (bus >= c_max_buses)
        return;
    // Stored even if no such bus is open, so that init() can apply it. A number that is no clock
    // mode, such as 7, becomes off.
    m_init_clock[bus] = to_clock_mode(static_cast<long>(mode));
    if (midibus* output = find_bus(m_buses_out, bus))
        output->set_clock(m_init_clock[bus]);
}

clock_e mastermidibus::get_clock(unsigned char bus) const
{
    // Before init() there is no bus to ask, so the answer is off whatever set_clock() has stored.
    const midibus* output = find_bus(m_buses_out, bus);
    return output != nullptr ? output->get_clock() : clock_e::off;
}

void mastermidibus::set_input(unsigned char bus, bool enabled)
{
    const std::lock_guard guard{m_mutex};
    if (bus >= c_max_buses)
        return;
    m_init_input[bus] = enabled;
    if (midibus* input = find_bus(m_buses_in, bus))
        input->set_input(enabled);
}

bool mastermidibus::get_input(unsigned char bus) const
{
    const midibus* input = find_bus(m_buses_in, bus);
    return input != nullptr && input->get_input();
}

/// PortMidi's streams share one buffer, which a failed message blocks for all of them. Nothing
/// short of starting the library anew clears it.
void mastermidibus::recover()
{
    // All before any is closed: asking one input makes PortMidi sort the messages of every input.
    for (const auto& bus : m_buses_in)
        bus->save_input();
    // A bus whose stream fails to close is marked unplugged here, and reopen_buses() then prefers
    // its healthier namesakes.
    for (const bus_list* buses : {&m_buses_out, &m_buses_in}) {
        for (const auto& bus : *buses)
            bus->close();
    }
    // PortMidi lists the devices when it starts, so their numbers may change here and the old ones
    // must not be used.
    Pm_Terminate();
    Pm_Initialize();
    reopen_buses(m_buses_in, &PmDeviceInfo::input, &midibus::init_in);
    reopen_buses(m_buses_out, &PmDeviceInfo::output, &midibus::init_out);
}

// Runs one step on one bus and recovers if a write failed in it. The caller holds m_mutex, because
// recover() touches every bus, not only this one. The failed message is not sent again.
template <typename Step, typename... Arguments>
void mastermidibus::on_output(midibus& bus, Step step, const Arguments&... arguments)
{
    std::invoke(step, bus, arguments...);
    if (bus.take_failure())
        recover();
}

void mastermidibus::play(unsigned char bus, const event& message, unsigned char channel)
{
    const std::lock_guard guard{m_mutex};
    if (midibus* output = find_bus(m_buses_out, bus))
        on_output(*output, &midibus::play, message, channel);
}

template <typename Step, typename... Arguments>
void mastermidibus::on_every_output(Step step, const Arguments&... arguments)
{
    const std::lock_guard guard{m_mutex};
    // recover() may run in the middle of this loop. It reopens the same midibus objects and leaves
    // the list itself unchanged, so the iteration stays valid.
    for (const auto& bus : m_buses_out)
        on_output(*bus, step, arguments...);
}

void mastermidibus::sysex(const event& message)
{
    on_every_output(&midibus::sysex, message);
}

void mastermidibus::start()
{
    on_every_output(&midibus::start);
}

void mastermidibus::stop()
{
    on_every_output(&midibus::stop);
}

void mastermidibus::continue_from(long tick)
{
    on_every_output(&midibus::continue_from, tick);
}

void mastermidibus::init_clock(long tick)
{
    on_every_output(&midibus::init_clock, tick);
}

void mastermidibus::jump_clock(long tick)
{
    on_every_output(&midibus::jump_clock, tick);
}

void mastermidibus::clock(long tick)
{
    on_every_output(&midibus::clock, tick);
}

void mastermidibus::set_sequence_input(bool dumping, sequence* target)
{
    const std::lock_guard guard{m_mutex};
    // The target is stored before the flag because get_sequence_input() reads both without the
    // lock: once it sees the flag set, the new target is in place.
    m_seq = target;
    m_dumping_input = dumping;
}

int mastermidibus::poll_for_midi()
{
    if (is_more_input())
        return 1;
    // is_more_input() has released the lock by now, so output can go on during the sleep.
    sleep_ms(1);
    return 0;
}

bool mastermidibus::is_more_input()
{
    const std::lock_guard guard{m_mutex};
    return std::ranges::any_of(m_buses_in, [](auto& bus) { return bus->poll_for_midi() != 0; });
}

bool mastermidibus::get_midi_event(event& message)
{
    const std::lock_guard guard{m_mutex};
    // A disabled bus drops its message and answers false, and the search moves on to the next bus.
    // A false result can therefore follow a poll that found input.
    return std::ranges::any_of(m_buses_in, [&](auto& bus) { return bus->read(message); });
}
