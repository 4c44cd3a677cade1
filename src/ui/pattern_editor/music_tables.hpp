/*
 * Holds the texts that name keys, scales, chords, intervals and controllers, along with the test
 * of whether a note belongs to a scale. The tables are indexed directly by the number they
 * describe, so the position of an entry is its meaning: inserting or reordering one shifts the
 * names after it. The lookups check no bounds, and callers must pass a key, scale or controller
 * number that lies inside its table.
 */
#pragma once

#include "engine/scales.hpp"

#include <array>

/// By pitch class.
inline constexpr std::array<const char*, c_semitones_per_octave> c_key_text{
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// In the same order as the rows of c_scales_policy, since one scale value indexes both. The row
// for "Off" is true throughout, so without a scale each note counts as belonging.
inline constexpr std::array<const char*, c_scale_count> c_scales_text{"Off", "Major", "Minor"};

/// Per scale and semitone above the key, whether that note belongs to the scale.
inline constexpr std::array<std::array<bool, c_semitones_per_octave>, c_scale_count>
    c_scales_policy{{
        {true, true, true, true, true, true, true, true, true, true, true, true},
        {true, false, true, false, true, true, false, true, false, true, false, true},
        {true, false, true, true, false, true, false, true, true, false, true, false},
    }};

// Measures the note from the key and looks up the remainder within an octave. In G major, key 7,
// the note 66 is 59 semitones up, which wraps to 11 and is in the scale; note 65 wraps to 10 and
// is not.
constexpr bool in_scale(long note, int key, c_music_scales scale)
{
    // The difference is negative for notes below the key's own number: note 2 in key 7 gives -5,
    // which has to become 7 to be a valid index. A plain remainder would stay at -5.
    return c_scales_policy[scale][wrap(note - key, c_semitones_per_octave)];
}

/// By number of scale steps.
inline constexpr std::array c_chord_text{"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};

/// By number of semitones.
inline constexpr std::array c_interval_text{"P1", "m2", "M2", "m3", "M3", "P4", "TT", "P5",
                                            "m6", "M6", "m7", "M7", "P8", "m9", "M9", ""};

// clang-format off
inline constexpr std::array<const char*, c_midi_values> c_controller_names{
    "0 Bank Select", "1 Modulation Wheel ", "2 Breath controller ", "3 ", "4 Foot Pedal ",
    "5 Portamento Time ", "6 Data Entry ", "7 Volume ", "8 Balance ", "9 ", "10 Pan position",
    "11 Expression ", "12 Effect Control 1 ", "13 Effect Control 2 ", "14 ", "15 ",
    "16 General Purpose Slider 1", "17 General Purpose Slider 2", "18 General Purpose Slider 3",
    "19 General Purpose Slider 4", "20 ", "21 ", "22 ", "23 ", "24 ", "25 ", "26 ", "27 ", "28 ",
    "29 ", "30 ", "31 ", "32 Bank Select (fine)", "33 Modulation Wheel (fine)",
    "34 Breath controller (fine)", "35 ", "36 Foot Pedal (fine)", "37 Portamento Time (fine)",
    "38 Data Entry (fine)", "39 Volume (fine)", "40 Balance (fine)", "41 ",
    "42 Pan position (fine)", "43 Expression (fine)", "44 Effect Control 1 (fine)",
    "45 Effect Control 2 (fine)", "46 ", "47 ", "48 ", "49 ", "50 ", "51 ", "52 ", "53 ", "54 ",
    "55 ", "56 ", "57 ", "58 ", "59 ", "60 ", "61 ", "62 ", "63 ", "64 Hold Pedal (on/off)",
    "65 Portamento (on/off)", "66 Sustenuto Pedal (on/off)", "67 Soft Pedal (on/off)",
    "68 Legato Pedal (on/off)", "69 Hold 2 Pedal (on/off)", "70 Sound Variation", "71 Sound Timbre",
    "72 Sound Release Time", "73 Sound Attack Time", "74 Sound Brightness", "75 Sound Control 6",
    "76 Sound Control 7", "77 Sound Control 8", "78 Sound Control 9", "79 Sound Control 10",
    "80 General Purpose Button 1 (on/off)", "81 General Purpose Button 2 (on/off)",
    "82 General Purpose Button 3 (on/off)", "83 General Purpose Button 4 (on/off)", "84 ", "85 ",
    "86 ", "87 ", "88 ", "89 ", "90 ", "91 Effects Level", "92 Tremulo Level", "93 Chorus Level",
    "94 Celeste Level", "95 Phaser Level", "96 Data Button increment", "97 Data Button decrement",
    "98 Non-registered Parameter (fine)", "99 Non-registered Parameter (coarse)",
    "100 Registered Parameter (fine)", "101 Registered Parameter (coarse)", "102 ", "103 ", "104 ",
    "105 ", "106 ", "107 ", "108 ", "109 ", "110 ", "111 ", "112 ", "113 ", "114 ", "115 ", "116 ",
    "117 ", "118 ", "119 ", "120 All Sound Off", "121 All Controllers Off",
    "122 Local Keyboard (on/off)", "123 All Notes Off", "124 Omni Mode Off", "125 Omni Mode On",
    "126 Mono Operation", "127 Poly Operation",
};
// clang-format on
