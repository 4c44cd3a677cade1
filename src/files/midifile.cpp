/*
 * Loads a song file into a perform and writes one back. Reading goes through a stored_song first,
 * so the engine is not touched until the file has been decoded; hand_over() then places the
 * patterns and applies the trailer. Writing builds the whole file in memory, with a chunk per
 * active slot and the trailer behind them, before replace_file() gets it.
 */
#include "files/midifile.hpp"

#include "engine/perform.hpp"
#include "files/replace_file.hpp"
#include "files/song_reader.hpp"

#include <bitset>
#include <filesystem>
#include <fstream>

namespace {

// Three numbers of two bytes: format, number of tracks and ticks per quarter note.
constexpr long c_header_length = 6;
// The length of a name is written in two bytes.
constexpr std::size_t c_max_screen_set_name = 0xFFFF;

/// Empty unless `name` is a regular file that can be read and begins like a song: a film chosen by
/// mistake must not fill the memory.
byte_list song_bytes(const std::string& name)
{
    std::error_code error;
    const auto size = static_cast<std::streamsize>(std::filesystem::file_size(name, error));
    if (error)
        return {};

    std::ifstream file{name, std::ios::binary};
    // Each call starts again from the beginning, and a short read gives an empty list.
    const auto first_bytes = [&](std::streamsize count) {
        byte_list bytes(count);
        file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), count);
        return file ? std::move(bytes) : byte_list{};
    };
    byte_list id;
    addLongList(id, c_header_chunk);
    // The opening four bytes are compared before memory for the whole size is taken.
    return first_bytes(std::ssize(id)) == id ? first_bytes(size) : byte_list{};
}

/// A file too large for memory is one that cannot be read.
stored_song read_song_file(const std::string& name)
{
    try {
        return read_song(song_bytes(name));
    } catch (const std::exception&) {
        return {};
    }
}

/// Whether perform::add_sequence() would find each pattern a slot if all were empty.
bool fits_empty_table(const stored_song& song)
{
    std::bitset<c_slots> taken;
    for (const stored_song::track& track : song.tracks) {
        long slot = track.slot;
        // A pattern whose slot is taken moves up to the next free one: two that ask for slot 3 get
        // 3 and 4. Order matters, since a later pattern that asks for 4 then gets 5.
        while (slot < c_slots && taken[slot])
            ++slot;
        if (slot >= c_slots)
            return false;
        taken.set(slot);
    }
    return true;
}

void apply_trailer(const stored_song& song, perform& p)
{
    for (unsigned i = 0; i < song.controls.size(); ++i) {
        const auto guard = p.lock_slots();
        *p.get_midi_control_toggle(i) = song.controls[i].toggle;
        *p.get_midi_control_on(i) = song.controls[i].on;
        *p.get_midi_control_off(i) = song.controls[i].off;
    }
    for (int bus = 0; bus < std::ssize(song.clocks); ++bus)
        p.get_master_midi_bus()->set_clock(bus, song.clocks[bus]);
    for (int set = 0; set < std::ssize(song.screen_set_names); ++set)
        p.set_screen_set_notepad(set, song.screen_set_names[set]);
    if (song.bpm)
        p.set_bpm(*song.bpm);
}

/// Answers whether every pattern found a slot.
bool hand_over(stored_song& song, perform& p, long first_slot)
{
    // A pattern without a slot does not stop the rest, nor the trailer, from being applied.
    bool all_placed = true;
    for (stored_song::track& track : song.tracks) {
        if (p.add_sequence(std::move(track.pattern), first_slot + track.slot) == nullptr)
            all_placed = false;
    }
    apply_trailer(song, p);
    return all_placed;
}

void add_chunks(byte_list& file, const perform& p)
{
    // Collected beforehand because the header states the number of tracks ahead of them.
    std::vector<int> slots;
    for (int slot = 0; slot < c_slots; ++slot) {
        if (p.is_active(slot))
            slots.push_back(slot);
    }
    addLongList(file, c_header_chunk);
    addLongList(file, c_header_length);
    addShortList(file, c_song_format);
    addShortList(file, std::ssize(slots));
    addShortList(file, c_ticks_per_quarter);

    byte_list body;
    for (const int slot : slots) {
        // The same buffer serves each track, as fill_list() clears it. The chunk's length comes
        // before its content, so the body has to be complete first.
        p.get_sequence(slot)->fill_list(body, slot);
        addLongList(file, c_track_chunk);
        addLongList(file, std::ssize(body));
        file.insert(file.end(), body.begin(), body.end());
    }
}

void add_trailer(byte_list& file, const perform& p)
{
    // MIDI controls and clock modes belong to the settings file, so their blocks stay empty.
    for (const long tag : {c_tag_midi_control, c_tag_midi_clocks}) {
        addLongList(file, tag);
        addLongList(file, 0);
    }

    addLongList(file, c_tag_notepads);
    addShortList(file, c_screen_sets);
    for (int set = 0; set < c_screen_sets; ++set) {
        const std::string name = p.get_screen_set_notepad(set).substr(0, c_max_screen_set_name);
        addShortList(file, std::ssize(name));
        file.insert(file.end(), name.begin(), name.end());
    }

    addLongList(file, c_tag_bpm);
    addLongList(file, p.get_bpm());
}

}  // namespace

bool midifile::parse(perform* p, int screen_set_offset) const
{
    stored_song song = read_song_file(m_name);
    // Adds to the song already there, with slots counted from the given screen set. Whatever could
    // be read of an incomplete song is still handed over, though the answer is then false.
    const bool all_placed = hand_over(song, *p, long{screen_set_offset} * c_slots_per_set);
    return song.complete && all_placed;
}

bool midifile::replace_song(perform* p) const
{
    stored_song song = read_song_file(m_name);
    // Both checks come before clear_all(), so a file that fails them leaves the current song as it
    // was.
    if (!song.complete || !fits_empty_table(song))
        return false;
    p->clear_all();
    return hand_over(song, *p, 0);
}

bool midifile::write(perform* p) const
{
    byte_list file;
    add_chunks(file, *p);
    add_trailer(file, *p);
    return replace_file(m_name, std::as_bytes(std::span{file}));
}
