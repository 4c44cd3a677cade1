/*
 * Edits and queries the placements of a pattern in song time. The list stays sorted and free of
 * overlaps, which the binary search in first_reaching() depends on. Pasting, splitting, growing
 * and copying go through add_trigger(), which clears the space it needs by trimming or erasing
 * what is there. Offsets relate to song time, so a trigger can be cut without touching its offset,
 * but one that moves with its content must shift its offset equally. Functions that hold m_mutex
 * call others that lock it again, so it has to be recursive.
 */
#include "engine/sequence.hpp"

#include "base/arithmetic.hpp"

#include <algorithm>
#include <utility>

namespace {

/// Dragging an edge keeps it this far from the other edge.
constexpr long c_min_edge_distance = 24;
/// The last trigger cannot be dragged beyond this tick.
constexpr long c_drag_limit = (1L << 27) - 1;

/// Whether the part from `cut` to `end` that a cut leaves over is long enough to keep.
constexpr bool worth_keeping(long cut, long end)
{
    // Both ends are covered ticks, so a rest of one or two ticks is dropped: 10..11 goes, 10..12
    // stays.
    return end - cut > 1;
}

/// How far a drag towards `tick` moves a part of a trigger that must stay within `room`.
long drag_distance(const trigger& dragged, sequence::trigger_part which, long tick, tick_span room)
{
    const long leftmost = room.start - dragged.m_tick_start;
    // A trigger that already ends beyond the drag limit gets 0 here rather than being pulled back.
    const long rightmost = std::max(room.end - dragged.m_tick_end, 0L);
    // How far one edge may move towards the other: 75 for 100..199, which leaves the start at 175.
    // A trigger already shorter than the minimum gets 0, so the bounds given to std::clamp stay in
    // order.
    const long shrink = std::max(dragged.length() - 1 - c_min_edge_distance, 0L);
    switch (which) {
    case sequence::trigger_part::start_edge:
        return std::clamp(tick - dragged.m_tick_start, leftmost, shrink);
    case sequence::trigger_part::end_edge:
        return std::clamp(tick - dragged.m_tick_end, -shrink, rightmost);
    case sequence::trigger_part::whole:
        return std::clamp(tick - dragged.m_tick_start, leftmost, rightmost);
    }
    return 0;
}

}  // namespace

void sequence::add_trigger(long tick, long length, long offset, bool adjust)
{
    const std::lock_guard guard{m_mutex};
    // Clipping the front needs no change of offset: a trigger of 30 ticks at -10 becomes 0..19 and
    // plays there what it would have played anyway.
    const long start = std::max(tick, 0L);
    const long end = std::min(tick + length - 1, c_max_tick);
    if (end < start)
        return;

    // A trigger that encloses the new one keeps only its part after it.
    auto first = first_reaching(m_list_triggers, start);
    // The triggers from `first` up to `after` end inside the new range. Adding 50..249 to 0..99,
    // 100..199 and 200..299 trims the first to 0..49, erases the second and moves the start of the
    // third to 250.
    const auto after = first_reaching(m_list_triggers, end + 1);
    if (first != after && first->m_tick_start < start)
        (first++)->m_tick_end = start - 1;
    if (after != m_list_triggers.end())
        after->m_tick_start = std::max(after->m_tick_start, end + 1);

    // Erasing answers the position of `after`, which is where the new trigger keeps the list
    // sorted. It starts out unselected.
    m_list_triggers.insert(m_list_triggers.erase(first, after),
                           {start, end, false, adjust ? adjust_offset(offset) : offset});
}

long sequence::adjust_offset(long offset) const
{
    return wrap(offset, m_length);
}

void sequence::adjust_trigger_offsets_to_legnth(long new_length)
{
    // m_length must still be the old length here, as the current position of each trigger is
    // worked out from it.
    const std::lock_guard guard{m_mutex};
    for (trigger& t : m_list_triggers) {
        const long to_next_pass =
            (adjust_offset(t.m_offset) - t.m_tick_start % m_length) % m_length;
        // Keeps the position at which each trigger starts. With start 230, offset 10 and length
        // 100 it starts at position 20, so to_next_pass is 30 - 230 % 100 with the offset taken
        // in, or -20; a new length of 80 gives 80 - (80 - 70 + 20) % 80 = 50, and (230 - 50) % 80
        // is 20 again.
        t.m_offset =
            new_length - (new_length - t.m_tick_start % new_length - to_next_pass) % new_length;
    }
}

sequence::trigger_list::const_iterator sequence::find_trigger(long tick) const
{
    const auto found = first_reaching(m_list_triggers, tick);
    // The first trigger to reach the tick may start after it, when the tick lies in a gap.
    return found != m_list_triggers.end() && found->contains(tick) ? found : m_list_triggers.end();
}

sequence::trigger_list::iterator sequence::first_selected_trigger()
{
    return std::ranges::find_if(m_list_triggers, &trigger::m_selected);
}

// The queries for start and end ticks use the last selected trigger, whereas copying, deleting and
// dragging act on the first.
const trigger* sequence::last_selected_trigger() const
{
    const auto found = std::find_if(m_list_triggers.rbegin(), m_list_triggers.rend(),
                                    [](const trigger& t) { return t.m_selected; });
    return found != m_list_triggers.rend() ? &*found : nullptr;
}

bool sequence::get_trigger_state(long tick) const
{
    return intersectTriggers(tick).has_value();
}

std::optional<tick_span> sequence::intersectTriggers(long tick) const
{
    const std::lock_guard guard{m_mutex};
    const auto found = find_trigger(tick);
    if (found == m_list_triggers.end())
        return std::nullopt;
    return tick_span{found->m_tick_start, found->m_tick_end};
}

long sequence::get_max_trigger() const
{
    const std::lock_guard guard{m_mutex};
    // In a sorted list without overlaps the last trigger also ends last.
    return m_list_triggers.empty() ? 0 : m_list_triggers.back().m_tick_end;
}

bool sequence::select_trigger(long tick)
{
    const std::lock_guard guard{m_mutex};
    if (!get_trigger_state(tick))
        return false;
    // The check above ensures that a trigger covers the tick, so the search cannot answer the end
    // of the list. Other selections stay.
    first_reaching(m_list_triggers, tick)->m_selected = true;
    return true;
}

void sequence::unselect_triggers()
{
    const std::lock_guard guard{m_mutex};
    for (trigger& t : m_list_triggers)
        t.m_selected = false;
}

long sequence::get_selected_trigger_start_tick() const
{
    const std::lock_guard guard{m_mutex};
    const trigger* selected = last_selected_trigger();
    return selected != nullptr ? selected->m_tick_start : -1;
}

long sequence::get_selected_trigger_end_tick() const
{
    const std::lock_guard guard{m_mutex};
    const trigger* selected = last_selected_trigger();
    return selected != nullptr ? selected->m_tick_end : -1;
}

void sequence::del_trigger(long tick)
{
    const std::lock_guard guard{m_mutex};
    if (const auto found = find_trigger(tick); found != m_list_triggers.end())
        m_list_triggers.erase(found);
}

void sequence::del_selected_trigger()
{
    const std::lock_guard guard{m_mutex};
    if (const auto selected = first_selected_trigger(); selected != m_list_triggers.end())
        m_list_triggers.erase(selected);
}

void sequence::clear_triggers()
{
    const std::lock_guard guard{m_mutex};
    m_list_triggers.clear();
}

void sequence::copy_selected_trigger()
{
    const std::lock_guard guard{m_mutex};
    // With nothing selected the clipboard keeps what it held.
    if (const auto selected = first_selected_trigger(); selected != m_list_triggers.end())
        m_trigger_clipboard = *selected;
}

void sequence::cut_selected_trigger()
{
    const std::lock_guard guard{m_mutex};
    copy_selected_trigger();
    del_selected_trigger();
}

void sequence::paste_trigger()
{
    if (!m_trigger_clipboard)
        return;
    // The clipboard itself moves on, so repeated pastes line up: after copying 100..149 they land
    // at 150..199, then 200..249. The offset moves along, which keeps the content the same.
    trigger& copied = *m_trigger_clipboard;
    const long length = copied.length();
    copied.m_tick_start += length;
    copied.m_tick_end += length;
    copied.m_offset = adjust_offset(copied.m_offset + length);
    add_trigger(copied.m_tick_start, length, copied.m_offset, true);
}

void sequence::split_trigger(long tick)
{
    const std::lock_guard guard{m_mutex};
    if (!get_trigger_state(tick))
        return;
    trigger& head = *first_reaching(m_list_triggers, tick);
    // A single tick has no second half; its head would end before it starts.
    if (head.length() == 1)
        return;
    const long end = head.m_tick_end;
    // The tick merely picks the trigger; the cut is in its middle, so 0..9 becomes 0..4 and 5..9.
    const long middle = head.m_tick_start + head.length() / 2;
    // The head must be shortened before the tail is added, or add_trigger() would find it
    // enclosing the tail and keep just its part after it.
    head.m_tick_end = middle - 1;
    if (worth_keeping(middle, end))
        add_trigger(middle, end - middle + 1, head.m_offset, true);
}

void sequence::grow_trigger(long tick_from, long tick_to, long length)
{
    const std::lock_guard guard{m_mutex};
    const auto found = find_trigger(tick_from);
    if (found == m_list_triggers.end())
        return;
    const long start = std::min(found->m_tick_start, tick_to);
    const long end = std::max(found->m_tick_end, tick_to + length - 1);
    // The new range encloses the old trigger, so add_trigger() replaces it, along with others that
    // lie wholly inside.
    add_trigger(start, end - start + 1, found->m_offset, true);
}

void sequence::move_selected_triggers_to(long tick, bool adjust_offset, trigger_part which)
{
    const std::lock_guard guard{m_mutex};
    const auto dragged = first_selected_trigger();
    if (dragged == m_list_triggers.end())
        return;

    const auto next = std::next(dragged);
    // The free ticks around the trigger. Staying within them keeps the list sorted without moving
    // a neighbour.
    const tick_span room{dragged == m_list_triggers.begin() ? 0
                                                            : std::prev(dragged)->m_tick_end + 1,
                         next == m_list_triggers.end() ? c_drag_limit : next->m_tick_start - 1};
    const long distance = drag_distance(*dragged, which, tick, room);

    if (which != trigger_part::end_edge)
        dragged->m_tick_start += distance;
    if (which != trigger_part::start_edge)
        dragged->m_tick_end += distance;
    // Shifting the offset lets the content travel with the trigger; otherwise it stays fixed to
    // song time. The parameter hides the member function adjust_offset(), hence the direct call of
    // wrap().
    if (adjust_offset)
        dragged->m_offset = wrap(dragged->m_offset + distance, m_length);
}

/// Moves the triggers that start at or after `from`, with their content.
void sequence::shift_triggers(long from, long distance)
{
    // Takes no lock itself; move_triggers() holds it around both callers.
    for (trigger& t : m_list_triggers) {
        if (t.m_tick_start >= from) {
            t.m_tick_start += distance;
            t.m_tick_end = std::min(t.m_tick_end + distance, c_max_tick);
            t.m_offset += distance;
        }
        t.m_offset = adjust_offset(t.m_offset);
    }
    std::erase_if(m_list_triggers, [](const trigger& t) { return t.m_tick_start > c_max_tick; });
}

void sequence::insert_song_time(long start, long distance)
{
    // Looks for a trigger that goes on beyond `start`. Inserting 20 ticks at 40 cuts 0..99 into
    // 0..39 and 40..99, and the shift then takes the second part to 60..119.
    const auto cut = first_reaching(m_list_triggers, start + 1);
    if (cut != m_list_triggers.end() && cut->m_tick_start < start) {
        const long end = std::exchange(cut->m_tick_end, start - 1);
        if (worth_keeping(start, end))
            add_trigger(start, end - start + 1, cut->m_offset, true);
    }
    shift_triggers(start, distance);
}

void sequence::remove_song_time(long start, long distance)
{
    // The first tick after the removed stretch. Removing 20 ticks at 40 from 0..99 leaves 0..39
    // and 60..99, and the latter moves to 40..79.
    const long end = start + distance;
    const auto cut = first_reaching(m_list_triggers, start);
    if (cut != m_list_triggers.end() && cut->m_tick_start < start) {
        const long old_end = std::exchange(cut->m_tick_end, start - 1);
        if (worth_keeping(end, old_end))
            add_trigger(end, old_end - end + 1, cut->m_offset, true);
    }
    std::erase_if(m_list_triggers,
                  [&](const trigger& t) { return t.m_tick_start >= start && t.m_tick_end <= end; });
    for (trigger& t : m_list_triggers) {
        // What still covers `end` but began inside the stretch loses its front, so that the shift
        // below includes it.
        if (t.contains(end))
            t.m_tick_start = end;
    }
    shift_triggers(end, -distance);
}

void sequence::move_triggers(long start, long distance, bool direction)
{
    const std::lock_guard guard{m_mutex};
    if (distance < 1)
        return;
    if (direction)
        insert_song_time(start, distance);
    else
        remove_song_time(start, distance);
}

void sequence::copy_triggers(long start, long distance)
{
    const std::lock_guard guard{m_mutex};
    // Opens a gap and pushes the original content behind it; the loop then fills the gap with
    // copies. With start 0 and distance 100, a trigger at 20..59 moves to 120..159 and is copied
    // back to 20..59.
    move_triggers(start, distance, true);

    const tick_span moved{start + distance, start + 2 * distance - 1};
    // Walks a copy of the list, because add_trigger() inserts into the real one.
    for (const trigger& t : trigger_list{m_list_triggers}) {
        if (!within(t.m_tick_start, moved.start, moved.end))
            continue;
        // Cut at the end of the copied stretch, so that a copy does not run into the moved
        // originals.
        const long length = std::min(t.m_tick_end, moved.end) - t.m_tick_start + 1;
        add_trigger(t.m_tick_start - distance, length, t.m_offset - distance, true);
    }
}

void sequence::reset_draw_trigger_marker()
{
    const std::lock_guard guard{m_mutex};
    m_draw_trigger_marker = 0;
}

const trigger* sequence::get_next_trigger()
{
    // Shares the manner of the event marker: reset it first, then call until null. The pointer
    // leads into the list.
    return m_draw_trigger_marker < m_list_triggers.size()
               ? &m_list_triggers[m_draw_trigger_marker++]
               : nullptr;
}

void sequence::push_trigger_undo()
{
    const std::lock_guard guard{m_mutex};
    m_undo_triggers.push_back(m_list_triggers);
    // Undoing therefore brings the triggers back with none selected.
    for (trigger& t : m_undo_triggers.back())
        t.m_selected = false;
}

void sequence::pop_trigger_undo()
{
    const std::lock_guard guard{m_mutex};
    if (m_undo_triggers.empty())
        return;
    m_list_triggers = std::move(m_undo_triggers.back());
    m_undo_triggers.pop_back();
}
