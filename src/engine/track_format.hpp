#pragma once

#include <cstdint>
#include <vector>

// What the writers and the reader of song files agree on.

using byte_list = std::vector<unsigned char>;

constexpr std::uint32_t c_header_chunk = 0x4D546864;  // "MThd"
constexpr std::uint32_t c_track_chunk = 0x4D54726B;   // "MTrk"
/// The kind of MIDI file whose tracks play side by side.
constexpr int c_song_format = 1;

constexpr unsigned char c_meta_event = 0xFF;
constexpr unsigned char c_meta_sequence_number = 0x00;
constexpr unsigned char c_meta_track_name = 0x03;
constexpr unsigned char c_meta_end_of_track = 0x2F;
constexpr unsigned char c_meta_sequencer = 0x7F;

// A tag opens each of our own blocks, in a sequencer-specific meta event or in the trailer.
constexpr std::uint32_t c_tag_midi_bus = 0x5C710001;
constexpr std::uint32_t c_tag_midi_channel = 0x5C710002;
constexpr std::uint32_t c_tag_midi_clocks = 0x5C710003;
/// Triggers without offsets; read, but no longer written.
constexpr std::uint32_t c_tag_triggers_old = 0x5C710004;
constexpr std::uint32_t c_tag_notepads = 0x5C710005;
constexpr std::uint32_t c_tag_time_signature = 0x5C710006;
constexpr std::uint32_t c_tag_bpm = 0x5C710007;
constexpr std::uint32_t c_tag_triggers = 0x5C710008;
constexpr std::uint32_t c_tag_midi_control = 0x5C710010;

constexpr long c_tag_size = 4;
constexpr long c_trigger_size = 12;

// A variable-length quantity has seven bits a byte, and a flag on each byte but the last.
constexpr int c_var_bits = 7;
constexpr unsigned char c_var_more = 0x80;

// Numbers are appended with their most significant byte first.
void addShortList(byte_list& list, long value);
void addLongList(byte_list& list, long value);
/// As a variable-length quantity. The value is not negative and fits in 32 bits.
void addListVar(byte_list& list, long value);
