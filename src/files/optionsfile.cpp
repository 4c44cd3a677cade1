#include "files/optionsfile.hpp"

#include "base/globals.hpp"
#include "base/text.hpp"
#include "engine/perform.hpp"
#include "files/replace_file.hpp"

#include <cstdio>

namespace {

/// The comments on the control entries that follow those for the slots.
constexpr std::array<const char*, c_midi_controls - c_slots_per_set> c_control_comments{
    "bpm up",      "bpm down",     "screen set up", "screen set down",
    "mod replace", "mod snapshot", "mod queue"};

/// In the order in which a line holds them.
std::array<midi_control*, 3> records_of(perform& p, unsigned entry)
{
    return {p.get_midi_control_toggle(entry), p.get_midi_control_on(entry),
            p.get_midi_control_off(entry)};
}

/// Sets the values up to the first thing that is out of place.
void scan_control_line(const char* text, const std::array<midi_control*, 3>& records)
{
    int used = 0;
    std::sscanf(text, "%*d%n", &used);  // The line's place decides, not its number.
    for (midi_control* record : records) {
        if (used == 0)
            return;
        text += std::exchange(used, 0);
        long active = record->active;
        long inverse_active = record->inverse_active;
        std::sscanf(text, " [ %ld %ld %ld %ld %ld %ld ]%n", &active, &inverse_active,
                    &record->status, &record->data, &record->min_value, &record->max_value, &used);
        record->active = active != 0;
        record->inverse_active = inverse_active != 0;
    }
}

std::string midi_control_section(perform& p)
{
    std::string text = formatted("[midi-control]\n%d\n", c_midi_controls);
    for (int entry = 0; entry < c_midi_controls; ++entry) {
        if (entry >= c_slots_per_set)
            text += formatted("# %s\n", c_control_comments[entry - c_slots_per_set]);
        text += std::to_string(entry);
        for (const midi_control* r : records_of(p, entry)) {
            text += formatted(" [%1d %1d %3ld %3ld %3ld %3ld]", r->active, r->inverse_active,
                              r->status, r->data, r->min_value, r->max_value);
        }
        text += '\n';
    }
    return text;
}

std::string bus_lines(const std::string& name, int bus, int value)
{
    return formatted("# %s\n%d %d\n", name.c_str(), bus, value);
}

std::string clock_sections(const mastermidibus& buses)
{
    std::string text = formatted("[midi-clock]\n%d\n", buses.get_num_out_buses());
    for (int bus = 0; bus < buses.get_num_out_buses(); ++bus) {
        text += bus_lines(buses.get_midi_out_bus_name(bus), bus,
                          static_cast<int>(buses.get_clock(bus)));
    }
    return text + formatted("\n\n[midi-clock-mod-ticks]\n%d\n", midibus::get_clock_mod());
}

std::string input_section(const mastermidibus& buses)
{
    std::string text = formatted("[midi-input]\n%d\n", buses.get_num_in_buses());
    for (int bus = 0; bus < buses.get_num_in_buses(); ++bus)
        text += bus_lines(buses.get_midi_in_bus_name(bus), bus, buses.get_input(bus));
    return text;
}

std::string alsa_section()
{
    return formatted("[manual-alsa-ports]\n"
                     "# set to 1 if you want zindo to create its own alsa ports and\n"
                     "# not connect to other clients\n"
                     "%d\n",
                     global_manual_alsa_ports);
}

std::string keyboard_section(const perform& p)
{
    std::string text =
        formatted("[keyboard-control]\n# Key #, Sequence # \n%zu\n", p.m_key_map.size());
    for (const auto& [key, position] : p.m_key_map)
        text += formatted("%ld  %ld\n", key, position);
    text += formatted("# bpm up, down\n%ld %ld\n", p.m_key_bpm_up, p.m_key_bpm_down);
    text +=
        formatted("# screen set up, down\n%ld %ld\n", p.m_key_screenset_up, p.m_key_screenset_down);
    text += formatted("# replace, queue, snapshot_1, snapshot 2\n%ld %ld %ld %ld\n",
                      p.m_key_replace, p.m_key_queue, p.m_key_snapshot_1, p.m_key_snapshot_2);
    return text;
}

std::string jack_section()
{
    return formatted(
        "[jack-transport]\n\n"
        "# jack_transport - Enable sync with JACK Transport.\n"
        "%d\n\n"
        "# jack_master - Zindo will attempt to serve as JACK Master.\n"
        "%d\n\n"
        "# jack_master_cond -  Zindo will fail to be master if there is already a master set.\n"
        "%d\n\n"
        "# jack_start_mode\n"
        "# 0 = Playback will be in live mode.  Use this to allow muting and unmuting of loops.\n"
        "# 1 = Playback will use the song editors data.\n"
        "%d\n\n",
        global_with_jack_transport, global_with_jack_master, global_with_jack_master_cond,
        global_jack_start_mode);
}

}  // namespace

bool optionsfile::parse(perform* p)
{
    if (!open())
        return false;
    read_midi_controls(*p);
    read_buses(*p);
    read_keys(*p);
    read_flags();
    return true;
}

void optionsfile::read_midi_controls(perform& p)
{
    unsigned entry = 0;
    line_after("[midi-control]");
    for_each_counted_line([&] {
        if (entry < c_midi_controls)
            scan_control_line(line().c_str(), records_of(p, entry++));
    });
}

void optionsfile::read_buses(perform& p)
{
    mastermidibus& buses = *p.get_master_midi_bus();
    long bus = 0;
    long value = 0;
    line_after("[midi-clock]");
    for_each_counted_line([&] {
        if (scan(bus, value))
            buses.set_clock(bus, to_clock_mode(value));
    });

    line_after("[midi-input]");
    for_each_counted_line([&] {
        if (scan(bus, value))
            buses.set_input(bus, value != 0);
    });

    long sixteenths = midibus::c_default_clock_mod;
    line_after("[midi-clock-mod-ticks]");
    scan(sixteenths);
    midibus::set_clock_mod(sixteenths);
}

void optionsfile::read_keys(perform& p)
{
    p.m_key_map.clear();
    line_after("[keyboard-control]");
    for_each_counted_line([&] {
        long key = 0;
        long position = 0;
        scan(key, position);
        p.m_key_map[key] = position;
    });
    scan(p.m_key_bpm_up, p.m_key_bpm_down);
    next_data_line();
    scan(p.m_key_screenset_up, p.m_key_screenset_down);
    next_data_line();
    scan(p.m_key_replace, p.m_key_queue, p.m_key_snapshot_1, p.m_key_snapshot_2);
}

/// A flag whose number is missing repeats the flag before it.
void optionsfile::read_flags()
{
    long number = 0;
    const auto read_flag = [&](bool& flag) {
        scan(number);
        flag = number != 0;
        next_data_line();
    };
    line_after("[jack-transport]");
    read_flag(global_with_jack_transport);
    read_flag(global_with_jack_master);
    read_flag(global_with_jack_master_cond);
    read_flag(global_jack_start_mode);
    line_after("[manual-alsa-ports]");
    read_flag(global_manual_alsa_ports);
}

bool optionsfile::write(perform* p)
{
    const mastermidibus& buses = *p->get_master_midi_bus();
    std::string text = "#\n# Zindo Init File\n#\n\n\n" + midi_control_section(*p);
    for (const std::string& section : {clock_sections(buses), input_section(buses), alsa_section(),
                                       keyboard_section(*p), jack_section()})
        text += "\n\n\n" + section;
    return replace_file(name(), std::as_bytes(std::span{text}));
}
