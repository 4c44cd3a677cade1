/*
 * Switches patterns by slot number and keeps the modifiers that change how a toggle acts. A press
 * or release goes through hold, which edits a status word and, for a snapshot, saves or restores
 * which patterns play; sequence_playing_toggle consults the status later. Nested calls lock
 * m_slots_mutex again on the same thread, so it has to be recursive.
 */
#include "engine/perform.hpp"

#include <algorithm>

namespace {

// A negative int passed as index wraps to a huge unsigned value, so the one comparison rejects it
// too and the caller gets null.
midi_control* entry_of(std::array<midi_control, c_midi_controls>& table, unsigned index)
{
    return index < table.size() ? &table[index] : nullptr;
}

}  // namespace

void perform::sequence_playing_on(int slot)
{
    const std::lock_guard guard{m_slots_mutex};
    if (sequence* pattern = get_sequence(slot))
        pattern->set_playing(true);
}

void perform::sequence_playing_off(int slot)
{
    const std::lock_guard guard{m_slots_mutex};
    if (sequence* pattern = get_sequence(slot))
        pattern->set_playing(false);
}

void perform::sequence_playing_toggle(int slot)
{
    const std::lock_guard guard{m_slots_mutex};
    sequence* pattern = get_sequence(slot);
    if (pattern == nullptr)
        return;
    const int status = get_sequence_control_status();
    // Queue wins when both bits are set: it returns here, so a pending replace stays armed for a
    // later toggle.
    if ((status & c_status_queue) != 0) {
        pattern->toggle_queued();
        return;
    }
    // Replace serves a single toggle. With 2 and 5 playing, toggling 5 stops both and then starts
    // 5 alone, because off_sequences runs before toggle_playing.
    if ((status & c_status_replace) != 0) {
        m_control_status.fetch_and(~c_status_replace);
        m_midi_control_status.fetch_and(~c_status_replace);
        off_sequences();
    }
    pattern->toggle_playing();
}

void perform::mute_all_tracks()
{
    for_each_sequence([](sequence& pattern) {
        pattern.set_song_mute(true);
        pattern.set_dirty_mp();
    });
}

void perform::hold(std::atomic<int>& status, int bits, bool held)
{
    const bool snapshot = (bits & c_status_snapshot) != 0;
    if (held) {
        if (snapshot)
            save_playing_state();
        status.fetch_or(bits);
    } else {
        if (snapshot)
            restore_playing_state();
        status.fetch_and(~bits);
    }
}

void perform::save_playing_state()
{
    const std::lock_guard guard{m_slots_mutex};
    for (int slot = 0; slot < c_slots; ++slot)
        m_saved_playing[slot] = is_active(slot) && m_seqs[slot]->get_playing();
}

void perform::restore_playing_state()
{
    const std::lock_guard guard{m_slots_mutex};
    // A pattern started since the save is stopped again, because its slot was stored as false.
    for (int slot = 0; slot < c_slots; ++slot) {
        if (sequence* pattern = get_sequence(slot))
            pattern->set_playing(m_saved_playing[slot]);
    }
}

void perform::set_bpm(int bpm)
{
    m_master_bus.set_bpm(std::clamp(bpm, c_min_bpm, c_max_bpm));
}

void perform::set_screenset(int set)
{
    // Steps past either end wrap: -1 gives the last set, c_screen_sets gives 0.
    m_screen_set = set < 0 ? c_screen_sets - 1 : set >= c_screen_sets ? 0 : set;
}

void perform::set_screen_set_notepad(int set, const std::string& name)
{
    if (within(set, 0, c_screen_sets - 1))
        m_screen_set_notepad[set] = name;
}

midi_control* perform::get_midi_control_toggle(unsigned index)
{
    return entry_of(m_midi_control_toggle, index);
}

midi_control* perform::get_midi_control_on(unsigned index)
{
    return entry_of(m_midi_control_on, index);
}

midi_control* perform::get_midi_control_off(unsigned index)
{
    return entry_of(m_midi_control_off, index);
}
