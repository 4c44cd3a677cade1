/*
 * Keeps the left and right markers in order and applies trigger edits to the patterns. Moves and
 * copies work on the span that starts at the left marker and ends at the right one, so its length
 * must stay positive: the marker being set wins and the other gives way.
 */
#include "engine/perform.hpp"

#include <algorithm>

namespace {

/// A marker that runs into the other one pushes it a 4/4 bar ahead.
constexpr long c_marker_gap = c_ticks_per_whole;

}  // namespace

void perform::set_left_tick(long tick)
{
    const std::lock_guard guard{m_slots_mutex};
    m_left_tick = std::max(tick, 0L);
    if (m_left_tick >= m_right_tick)
        m_right_tick = m_left_tick + c_marker_gap;
}

void perform::set_right_tick(long tick)
{
    const std::lock_guard guard{m_slots_mutex};
    // A right marker less than one gap from the start is refused, since the left one could then be
    // pushed below 0.
    if (tick < c_marker_gap)
        return;
    m_right_tick = tick;
    if (m_left_tick >= tick)
        m_left_tick = tick - c_marker_gap;
}

void perform::move_triggers(bool direction)
{
    for_each_sequence([&](sequence& pattern) {
        pattern.move_triggers(m_left_tick, m_right_tick - m_left_tick, direction);
    });
}

void perform::copy_triggers()
{
    for_each_sequence(
        [&](sequence& pattern) { pattern.copy_triggers(m_left_tick, m_right_tick - m_left_tick); });
}

void perform::push_trigger_undo()
{
    for_each_sequence([](sequence& pattern) { pattern.push_trigger_undo(); });
}

void perform::pop_trigger_undo()
{
    for_each_sequence([](sequence& pattern) { pattern.pop_trigger_undo(); });
}

long perform::get_max_trigger() const
{
    // Also the answer when there are no patterns.
    long last = 0;
    for_each_sequence([&](sequence& pattern) { last = std::max(last, pattern.get_max_trigger()); });
    return last;
}

void perform::clear_sequence_triggers(int slot)
{
    if (sequence* pattern = get_sequence(slot))
        pattern->clear_triggers();
}
