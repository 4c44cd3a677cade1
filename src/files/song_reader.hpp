#pragma once

#include "engine/midi_control.hpp"
#include "engine/sequence.hpp"
#include "midi/midibus_portmidi.hpp"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// What a song file holds, out of every other thread's reach. The lists of the trailer are no
/// longer than the engine's tables.
struct stored_song {
    struct track {
        /// The slot that the pattern asks for; not necessarily one that exists.
        long slot = 0;
        std::unique_ptr<sequence> pattern;
    };
    struct control {
        midi_control toggle;
        midi_control on;
        midi_control off;
    };

    std::vector<track> tracks;
    std::vector<control> controls;
    std::vector<clock_e> clocks;
    std::vector<std::string> screen_set_names;
    std::optional<int> bpm;
    /// If not, the rest holds what came before the fault.
    bool complete = false;
};

stored_song read_song(std::span<const unsigned char> file);
