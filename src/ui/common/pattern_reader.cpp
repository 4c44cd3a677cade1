/*
 * Copies notes, events and triggers out of a locked pattern, and reduces a pattern's notes to a
 * small picture. The note and event readers pass a walk to one helper, which runs it under the
 * lock. Each of the two returns a span over its own static buffer, while triggers go into a fresh
 * vector. The walks move the pattern's own draw markers, so each pass resets them first.
 */
#include "ui/common/pattern_reader.hpp"

#include <algorithm>
#include <map>

namespace {

/// What `walk` hands to its argument while the pattern is locked. Fresh memory costs a page fault
/// for every hundred notes, so the room is kept from call to call and grows with the lock released.
template <typename Item>
std::span<const Item> copy_out(sequence& pattern, std::vector<Item>& room, const auto& walk)
{
    // A pass counts every item but stores only those that fit. With an empty room and 100 notes,
    // the first pass counts 100 and the room grows to 200, then the second stores them. The
    // doubling leaves space for notes added while the lock was open.
    for (;;) {
        std::size_t count = 0;
        std::unique_lock guard{pattern};
        pattern.reset_draw_marker();
        walk([&](const Item& item) {
            if (count < room.size())
                room[count] = item;
            ++count;
        });
        guard.unlock();

        if (count <= room.size())
            return std::span{room}.first(count);
        room.resize(2 * count);
    }
}

}  // namespace

std::span<const drawn_note> notes_in(sequence& pattern, tick_span ticks)
{
    static std::vector<drawn_note> room;
    return copy_out(pattern, room, [&](const auto& keep) {
        for (drawn_note note = pattern.get_next_note_event();
             note.kind != e_draw_end && note.start <= ticks.end;
             note = pattern.get_next_note_event()) {
            // A note whose end lies before its start is judged by its start: from 700 to 100 still
            // meets a span that begins at 500.
            if (std::max(note.start, note.end) >= ticks.start)
                keep(note);
        }
    });
}

std::span<const event> events_in(sequence& pattern, tick_span ticks, unsigned char status,
                                 unsigned char cc)
{
    static std::vector<event> room;
    return copy_out(pattern, room, [&](const auto& keep) {
        while (const event* e = pattern.get_next_event(status, cc)) {
            if (e->get_timestamp() > ticks.end)
                break;
            if (e->get_timestamp() >= ticks.start)
                keep(*e);
        }
    });
}

std::vector<trigger> triggers_in(sequence& pattern, tick_span ticks)
{
    std::vector<trigger> triggers;
    const std::lock_guard guard{pattern};
    pattern.reset_draw_trigger_marker();
    while (const trigger* t = pattern.get_next_trigger()) {
        if (t->m_tick_start > ticks.end)
            break;
        if (t->m_tick_end >= ticks.start)
            triggers.push_back(*t);
    }
    return triggers;
}

std::vector<dash> miniature(sequence& pattern, long width,
                            const std::function<long(int above_lowest, int span)>& row_of)
{
    // Recording only adds notes, so a range that is read afterwards holds all of these.
    const std::span<const drawn_note> notes = notes_in(pattern, {0, c_max_tick});
    const int lowest = pattern.get_lowest_note_event();
    const int highest = pattern.get_highest_note_event();

    const long length = pattern.get_length();
    std::vector<dash> lines;
    std::map<long, std::size_t> last_in_row;
    for (const drawn_note& note : notes) {
        const long y = row_of(note.note - lowest, highest - lowest);
        const long x1 = note.start * width / length;
        // Keeps short notes visible: at width 78 and length 768, a note from 100 to 104 gives 10
        // for both ends, so x2 becomes 11.
        const long x2 = std::max(note.end * width / length, x1 + 1);

        const auto last = last_in_row.find(y);
        // Notes come by start, so only the row's latest line can touch. If it ends at 11, a note
        // from 12 extends it and one from 13 begins another.
        if (last != last_in_row.end() && x1 <= lines[last->second].x2 + 1) {
            lines[last->second].x2 = std::max(lines[last->second].x2, x2);
        } else {
            last_in_row[y] = lines.size();
            lines.push_back({y, x1, x2});
        }
    }
    return lines;
}
