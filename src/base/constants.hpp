#pragma once

#include <cstdint>
#include <limits>

constexpr int c_ticks_per_quarter = 192;
constexpr int c_ticks_per_whole = 4 * c_ticks_per_quarter;
constexpr int c_ticks_per_sixteenth = c_ticks_per_quarter / 4;
constexpr int c_ticks_per_clock = c_ticks_per_quarter / 24;

constexpr long ticks_per_bar(long beats, long beat_width)
{
    return beats * c_ticks_per_whole / beat_width;
}

constexpr long ticks_per_beat(long beat_width)
{
    return c_ticks_per_whole / beat_width;
}

/// The last tick a song file can store. Ticks are `long`, so sums of a few never overflow.
constexpr long c_max_tick = std::numeric_limits<std::int32_t>::max();
constexpr long c_beat_limit = 0xFFFF;

constexpr int c_min_bpm = 20;
constexpr int c_max_bpm = 500;
constexpr int c_default_bpm = 150;

constexpr int c_grid_rows = 4;
constexpr int c_grid_cols = 8;
constexpr int c_slots_per_set = c_grid_rows * c_grid_cols;
constexpr int c_screen_sets = 32;
constexpr int c_slots = c_slots_per_set * c_screen_sets;

/// Buses of one direction.
constexpr int c_max_buses = 32;
constexpr int c_midi_channels = 16;

/// The values of a MIDI data byte: notes, controllers, velocities.
constexpr int c_midi_values = 128;
constexpr int c_max_midi_value = c_midi_values - 1;
constexpr int c_semitones_per_octave = 12;
