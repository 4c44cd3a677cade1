#pragma once

#include "base/constants.hpp"

#include <array>
#include <string>

class font;

// Set from the settings file and the command line before any thread starts, then only read.
inline bool global_showmidi = false;
inline bool global_stats = false;
inline bool global_pass_sysex = false;
inline bool global_print_keys = false;
inline bool load_file = false;

// Accepted and stored, but without effect.
inline bool global_priority = false;
inline bool global_with_jack_transport = false;
inline bool global_with_jack_master = false;
inline bool global_with_jack_master_cond = false;
inline bool global_jack_start_mode = true;
inline bool global_manual_alsa_ports = false;
inline bool global_device_ignore = false;
inline int global_device_ignore_num = 0;

/// The name under which Save writes the song.
extern std::string global_filename;
constexpr const char* c_default_filename = "untitled.zdo";

constexpr const char* config_filename = ".zindorc";
constexpr const char* user_filename = ".zindousr";

inline font* p_font_renderer = nullptr;

constexpr int c_max_instruments = 64;
constexpr int c_no_instrument = -1;

struct user_midi_bus_definition {
    user_midi_bus_definition() { instrument.fill(c_no_instrument); }

    std::string alias;
    /// Per channel, the row of the instrument table that plays on it.
    std::array<int, c_midi_channels> instrument{};
};

struct user_instrument_definition {
    std::string instrument;
    std::array<bool, c_midi_values> controllers_active{};
    std::array<std::string, c_midi_values> controllers;
};

extern std::array<user_midi_bus_definition, c_max_buses> global_user_midi_bus_definitions;
extern std::array<user_instrument_definition, c_max_instruments> global_user_instrument_definitions;

/// The instrument on a bus and channel, if it is one of the table's first `rows`; otherwise null.
const user_instrument_definition* user_instrument(int bus, int channel,
                                                  int rows = c_max_instruments);
