#pragma once

#include "base/arithmetic.hpp"
#include "base/constants.hpp"

#include <array>
#include <cstdlib>

enum c_music_scales { c_scale_off, c_scale_major, c_scale_minor };
constexpr int c_scale_count = 3;

/// Per scale on C and pitch class, the semitones to the next note of the scale; 0 for a pitch
/// class that is not in it.
using scale_steps = std::array<std::array<int, c_semitones_per_octave>, c_scale_count>;

constexpr scale_steps c_scales_transpose_up{{
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 0, 2, 0, 1, 2, 0, 2, 0, 2, 0, 1},
    {2, 0, 1, 2, 0, 2, 0, 1, 2, 0, 2, 0},
}};

constexpr scale_steps c_scales_transpose_dn{{
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, 0, -2, 0, -2, -1, 0, -2, 0, -2, 0, -2},
    {-2, 0, -2, -1, 0, -2, 0, -2, -1, 0, -2, 0},
}};

/// The note `steps` notes of the scale away, wrapped into 0..127. A note outside the scale stays
/// a semitone above the scale note below it.
inline int transposed(int note, int steps, c_music_scales scale)
{
    const auto& table = (steps < 0 ? c_scales_transpose_dn : c_scales_transpose_up)[scale];
    const auto step_from = [&](int pitch) { return table[wrap(pitch, c_semitones_per_octave)]; };

    const int sharp = step_from(note) == 0 ? 1 : 0;
    note -= sharp;
    for (int i = 0; i < std::abs(steps); ++i)
        note += step_from(note);
    return static_cast<int>(wrap(note + sharp, c_midi_values));
}
