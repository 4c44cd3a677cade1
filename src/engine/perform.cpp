#include "engine/perform.hpp"

#include <algorithm>
#include <string_view>

perform::perform()
{
    // The left half of the keyboard, column by column, as the grid is numbered.
    constexpr std::string_view keys = "1qaz2wsx3edc4rfv5tgb6yhn7ujm8ik,";
    static_assert(keys.size() == c_slots_per_set);
    for (int position = 0; position < c_slots_per_set; ++position)
        m_key_map[keys[position]] = position;
}

perform::~perform()
{
    {
        const std::lock_guard guard{m_condition_var};
        m_input_loop = false;
        m_output_loop = false;
        m_condition_var.signal();
    }
    for (std::thread* thread : {&m_out_thread, &m_in_thread}) {
        if (thread->joinable())
            thread->join();
    }
    // Only now can no incoming message start another note or another run.
    m_position.reset();
    stop();
    m_master_bus.stop();  // Running or not, clocked devices hear one last Stop.
}

sequence* perform::new_sequence(int slot, const sequence& model)
{
    return add_sequence(std::make_unique<sequence>(model), slot);
}

sequence* perform::add_sequence(std::unique_ptr<sequence>&& pattern, long slot)
{
    if (!within(slot, 0, c_slots - 1))
        return nullptr;
    auto* const empty = std::find(m_seqs.begin() + slot, m_seqs.end(), nullptr);
    if (empty == m_seqs.end())
        return nullptr;

    const std::lock_guard guard{m_slots_mutex};
    pattern->set_master_midi_bus(&m_master_bus);
    // Switched on before the next pass, it would otherwise catch up on the whole run.
    if (m_position)
        pattern->set_orig_tick(m_current_tick + 1);
    *empty = std::move(pattern);
    return empty->get();
}

/// Makes sure that a pattern which is about to be destroyed is silent and out of the threads'
/// reach.
void perform::retire(sequence& pattern)
{
    if (m_master_bus.get_sequence_input() == &pattern)
        m_master_bus.set_sequence_input(false, nullptr);
    pattern.set_playing(false);
    pattern.off_playing_notes();
}

/// Empties a slot and answers the pattern to be destroyed, if any. The caller holds the slots lock
/// and destroys the pattern after releasing it, since freeing a large one takes a while.
std::unique_ptr<sequence> perform::vacate(int slot)
{
    if (!is_active(slot))
        return nullptr;
    for (slot_flags* flags :
         {&m_was_active_main, &m_was_active_edit, &m_was_active_perf, &m_was_active_names})
        flags->set(slot);
    m_saved_playing.reset(slot);  // A snapshot says nothing about the slot's next pattern.

    std::unique_ptr<sequence> pattern = std::move(m_seqs[slot]);
    if (!pattern->m_editing) {
        retire(*pattern);
        return pattern;
    }
    pattern->off_playing_notes();  // No pass will send their note-offs.
    m_orphans.push_back({slot, std::move(pattern)});
    return nullptr;
}

void perform::delete_sequence(int slot)
{
    std::unique_ptr<sequence> doomed;
    const std::lock_guard guard{m_slots_mutex};
    doomed = vacate(slot);
}

void perform::clear_all()
{
    std::array<std::unique_ptr<sequence>, c_slots> doomed;
    const std::lock_guard guard{m_slots_mutex};
    reset_sequences();
    for (int slot = 0; slot < c_slots; ++slot)
        doomed[slot] = vacate(slot);
    m_screen_set_notepad = {};
}

bool perform::is_sequence_in_edit(int slot) const
{
    if (const sequence* pattern = get_sequence(slot))
        return pattern->m_editing;
    return std::ranges::any_of(m_orphans, [&](const orphan& o) { return o.slot == slot; });
}

void perform::finish_editing(sequence* pattern)
{
    std::unique_ptr<sequence> doomed;
    const std::lock_guard guard{m_slots_mutex};
    pattern->m_editing = false;
    const auto found = std::ranges::find_if(
        m_orphans, [&](const orphan& o) { return o.pattern.get() == pattern; });
    if (found == m_orphans.end())
        return;
    retire(*pattern);
    doomed = std::move(found->pattern);
    m_orphans.erase(found);
}

bool perform::is_dirty(int slot, bool (sequence::*ask)(), slot_flags& emptied)
{
    if (sequence* pattern = get_sequence(slot))
        return (pattern->*ask)();
    if (!within(slot, 0, c_slots - 1) || !emptied.test(slot))
        return false;
    emptied.reset(slot);
    return true;
}

bool perform::is_dirty_main(int slot)
{
    return is_dirty(slot, &sequence::is_dirty_main, m_was_active_main);
}

bool perform::is_dirty_edit(int slot)
{
    return is_dirty(slot, &sequence::is_dirty_edit, m_was_active_edit);
}

bool perform::is_dirty_perf(int slot)
{
    return is_dirty(slot, &sequence::is_dirty_perf, m_was_active_perf);
}

bool perform::is_dirty_names(int slot)
{
    return is_dirty(slot, &sequence::is_dirty_names, m_was_active_names);
}
