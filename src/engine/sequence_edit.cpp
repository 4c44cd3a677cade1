// A block edit marks the events that it changes, collects changed copies of them and hands those
// to replace_marked(). Selected events that it does not change stay as they are.

#include "engine/sequence.hpp"

#include "base/arithmetic.hpp"

#include <algorithm>
#include <utility>

namespace {

using placement = event_list::placement;

constexpr int c_painted_velocity = 100;

/// An unmarked copy at another tick. A tick too large to store becomes one beyond every pattern.
event copy_at(const event& original, long tick)
{
    event copy = original;
    copy.unmark();
    copy.set_timestamp(std::min(tick, c_max_tick));
    return copy;
}

/// An empty list that can take a copy of each selected event without growing.
std::vector<event> room_for_selected(const event_list& events)
{
    std::vector<event> room;
    room.reserve(std::ranges::count_if(events, &event::is_selected));
    return room;
}

/// How far `tick` moves to go 1/`divide` of the way to the nearest multiple of `snap`.
long quantize_distance(long tick, long snap, int divide)
{
    // Goes to the nearer multiple, a tie going up, and takes a share of that distance, cut towards
    // zero. With a snap of 48 and a divide of 2, tick 106 is 10 past a multiple and moves by -5,
    // while tick 136 is 8 short of the next and moves by 4. Neither `snap` nor `divide` may be 0.
    const long past = tick % snap;
    return (past < snap / 2 ? -past : snap - past) / divide;
}

/// Marks a note-off of the same pitch at the same tick; false if none is left to mark.
bool mark_twin(event_list& events, const event& note_off)
{
    // The mark uses up the match, so two note-offs at one tick need two counterparts in the other
    // list. The marks are left for the caller to clear.
    for (event& e : events.between(note_off.get_timestamp(), note_off.get_timestamp())) {
        if (e.is_note_off() && e.get_note() == note_off.get_note() && !e.is_marked()) {
            e.mark();
            return true;
        }
    }
    return false;
}

}  // namespace

void sequence::add_event(const event& added)
{
    const std::lock_guard guard{m_mutex};
    m_list_events.insert(added);
    // The draw marker is an index, and the insertion may have shifted the events it counts.
    reset_draw_marker();
    set_dirty();
}

void sequence::add_events(std::vector<event> added)
{
    const std::lock_guard guard{m_mutex};
    m_list_events.merge(std::move(added), placement::after_equals);
    reset_draw_marker();
    set_dirty();
}

void sequence::add_event(long tick, unsigned char status, unsigned char d1, unsigned char d2,
                         bool paint)
{
    const std::lock_guard guard{m_mutex};
    if (tick >= 0) {
        event added = copy_at({0, status, d1, d2}, tick);
        if (paint) {
            for (event& e : m_list_events.between(tick, tick)) {
                if (e.is_painted())
                    mark_with_partner(e);
            }
            erase_marked();
            added.paint();
        }
        add_event(added);
    }
    // The insertion pairs nothing and the erasure may have parted notes, so the links are made
    // afresh here. This also drops an event whose tick lies at or past the pattern's end.
    verify_and_link();
}

void sequence::add_note(long tick, long length, int note, bool paint)
{
    const std::lock_guard guard{m_mutex};
    bool wanted = tick >= 0 && within(note, 0, c_max_midi_value);
    if (wanted && paint) {
        for (event& e : m_list_events.between(tick, tick)) {
            if (!e.is_painted() || !e.is_note_on())
                continue;
            // A stroke that passes over its own note of this pitch again leaves that note as it is
            // and adds none. Painted notes of other pitches at this tick give way to the new one.
            wanted = e.get_note() != note;
            if (!wanted)
                break;
            mark_with_partner(e);
            set_dirty();
        }
        erase_marked();
    }
    if (wanted) {
        event added{0, c_note_on, note, c_painted_velocity};
        if (paint)
            added.paint();
        add_event(copy_at(added, tick));
        added.set_status(c_note_off);
        // The note-off is a separate event until verify_and_link() pairs it. An end at or past the
        // pattern's length then takes the whole note away: in an otherwise empty pattern of 768
        // ticks, a note of 68 ticks at tick 700 ends at 768 and is dropped.
        add_event(copy_at(added, tick + length));
    }
    verify_and_link();
}

void sequence::unpaint_all()
{
    const std::lock_guard guard{m_mutex};
    for (event& e : m_list_events)
        e.unpaint();
}

void sequence::mark_selected()
{
    // Only flags the events; remove_marked() deletes them. verify_and_link() clears the marks, so
    // it must not run between the two.
    const std::lock_guard guard{m_mutex};
    for (event& e : m_list_events) {
        if (e.is_selected())
            e.mark();
    }
    reset_draw_marker();
}

void sequence::remove_marked()
{
    const std::lock_guard guard{m_mutex};
    if (erase_marked())
        m_list_events.link_all();
}

/// Leaves the pairing to the caller, since playback waits for each one.
bool sequence::erase_marked()
{
    // Has to come before the erasure, while the note-offs can still be read. Ending a note lowers
    // its count, so if it was the only one sounding at its pitch, a moved copy of the note-off
    // that plays later finds 0 and is not sent.
    for (const event& e : m_list_events) {
        // Playback will never reach this note-off, so its note would hang.
        if (e.is_marked() && e.is_note_off())
            end_note(e);
    }
    reset_draw_marker();
    return m_list_events.erase_marked();
}

void sequence::verify_and_link()
{
    const std::lock_guard guard{m_mutex};
    // Marks left by an earlier step would otherwise be deleted along with the events out of range.
    for (event& e : m_list_events)
        e.unmark();
    m_list_events.link_all();
    // Valid ticks run from 0 to m_length - 1. The fresh links are needed by now, because the other
    // half of a note that crosses the end has to go too.
    for (event& e : m_list_events.between(m_length, std::numeric_limits<std::uint32_t>::max()))
        mark_with_partner(e);
    remove_marked();
    if (m_recording)
        m_list_events.make_room();  // An edit may have left the list without any.
}

void sequence::replace_marked(std::vector<event> copies, placement where)
{
    erase_marked();
    m_list_events.merge(std::move(copies), where);
    verify_and_link();
}

void sequence::move_selected_notes(long delta_tick, int delta_note)
{
    const std::lock_guard guard{m_mutex};
    const auto moved_note = [&](const event& e) {
        return e.get_note() + (e.is_note() ? delta_note : 0);
    };

    // A pitch change must reach both halves of a note, or they would no longer match. A move in
    // time alone may shift a single selected end.
    if (delta_note != 0)
        m_list_events.complete_selected_notes();
    m_list_events.link_selection_apart();

    // What falls off an edge takes its partner along; half a note would hang or be litter.
    for (event& e : m_list_events) {
        // In a pattern of 768 ticks the last valid tick is 767, so an event at 700 moved by 68
        // falls off.
        const bool falls_off = !within(e.get_timestamp() + delta_tick, 0, m_length - 1) ||
                               !within(moved_note(e), 0, c_max_midi_value);
        if (e.is_selected() && falls_off)
            mark_with_partner(e);
    }

    std::vector<event> copies = room_for_selected(m_list_events);
    for (event& e : m_list_events) {
        // Marked events are the ones that fall off and their partners; they are erased without a
        // copy.
        if (!e.is_selected() || e.is_marked())
            continue;
        copies.push_back(copy_at(e, e.get_timestamp() + delta_tick));
        copies.back().set_note(moved_note(e));
        e.mark();
    }
    replace_marked(std::move(copies), placement::before_equals);
    set_dirty();
}

void sequence::grow_selected(long delta)
{
    const std::lock_guard guard{m_mutex};
    m_list_events.link_selection_apart();
    std::vector<event> copies = room_for_selected(m_list_events);
    for (event& e : m_list_events) {
        // Works from the note-on, so the note-off moves even if it is not selected itself.
        if (!e.is_selected() || !e.is_note_on() || !e.is_linked())
            continue;
        event& note_off = *e.get_linked();
        // A note keeps at least one tick. One from 100 to 148 shrunk by 60 would end at 88 and
        // ends at 101 instead.
        const long end = std::max(note_off.get_timestamp() + delta, e.get_timestamp() + 1);
        copies.push_back(copy_at(note_off, end));
        note_off.mark();
    }
    replace_marked(std::move(copies), placement::before_equals);
    set_dirty();
}

void sequence::stretch_selected(long delta)
{
    const std::lock_guard guard{m_mutex};
    const auto selected = [](const event& e) { return e.is_selected(); };
    const auto first_selected = std::ranges::find_if(m_list_events, selected);
    if (first_selected == m_list_events.end())
        return;
    const long first = first_selected->get_timestamp();
    const long span = get_selected_box().tick_f - first;
    // A span of 0 gives no ratio to scale by, and the stretched span must come to at least 2
    // ticks.
    if (span == 0 || span + delta <= 1)
        return;

    const float ratio = static_cast<float>(span + delta) / static_cast<float>(span);
    std::vector<event> copies = room_for_selected(m_list_events);
    for (event& e : m_list_events) {
        if (!e.is_selected())
            continue;
        // With selected events from 100 to 196 and a delta of 48 the ratio is 1.5, so an event at
        // 148 lands on 172 and the last one on 244. Fractions of a tick are cut off.
        const float distance = ratio * static_cast<float>(e.get_timestamp() - first);
        copies.push_back(copy_at(e, first + static_cast<long>(distance)));
        e.mark();
    }
    replace_marked(std::move(copies), placement::before_equals);
    set_dirty();
}

void sequence::quanize_events(unsigned char status, unsigned char cc, long snap, int divide,
                              bool linked)
{
    const std::lock_guard guard{m_mutex};
    m_list_events.link_selection_apart();
    std::vector<event> copies = room_for_selected(m_list_events);
    const auto shift = [&](event& e, long distance) {
        e.select();
        copies.push_back(copy_at(e, e.get_timestamp() + distance));
        e.mark();
    };
    for (event& e : m_list_events) {
        if (!e.is_selected() || !e.is_kind(status, cc))
            continue;
        // Measured once and used for the partner as well, so the note keeps its length: with a
        // snap of 48 and a divide of 1, a note from 50 to 100 becomes 48 to 98.
        const long distance = quantize_distance(e.get_timestamp(), snap, divide);
        shift(e, distance);
        if (linked && e.is_linked())
            shift(*e.get_linked(), distance);
    }
    replace_marked(std::move(copies), placement::after_equals);
}

void sequence::transpose_notes(int steps, c_music_scales scale)
{
    const std::lock_guard guard{m_mutex};
    // Otherwise a note selected by one end would be left with two pitches.
    m_list_events.complete_selected_notes();
    std::vector<event> copies = room_for_selected(m_list_events);
    for (event& e : m_list_events) {
        if (!e.is_selected() || !e.is_note())
            continue;
        copies.push_back(e);
        copies.back().set_note(transposed(e.get_note(), steps, scale));
        e.mark();
    }
    replace_marked(std::move(copies), placement::after_equals);
}

void sequence::change_event_data_range(long tick_s, long tick_f, unsigned char status,
                                       unsigned char cc, int data_s, int data_f)
{
    const std::lock_guard guard{m_mutex};
    // Counts over the whole pattern, so a selected event of this kind outside the range also keeps
    // the unselected ones inside it from changing.
    const bool only_selected = get_num_selected_events(status, cc) > 0;
    // Avoids a division by 0 when both ticks are equal; the events there then get `data_s`.
    const long span = std::max(tick_f - tick_s, 1L);
    for (event& e : m_list_events.between(tick_s, tick_f)) {
        if (!e.is_kind(status, cc) || (only_selected && !e.is_selected()))
            continue;
        const long along = e.get_timestamp() - tick_s;
        // A weighted mean of the two ends. From 20 at tick 0 to 120 at tick 100, an event at tick
        // 25 gets (25 * 120 + 75 * 20) / 100 = 45.
        const long value = (along * data_f + (span - along) * data_s) / span;
        e.set_value(static_cast<int>(std::clamp<long>(value, 0, c_max_midi_value)));
    }
}

void sequence::step_selected(unsigned char status, unsigned char cc, int step)
{
    const std::lock_guard guard{m_mutex};
    for (event& e : m_list_events) {
        if (e.is_selected() && e.is_kind(status, cc))
            e.set_value(e.get_value() + step);
    }
}

void sequence::increment_selected(unsigned char status, unsigned char cc)
{
    step_selected(status, cc, 1);
}

void sequence::decrement_selected(unsigned char status, unsigned char cc)
{
    step_selected(status, cc, -1);
}

void sequence::copy_selected()
{
    const std::lock_guard guard{m_mutex};
    std::vector<event> copies = room_for_selected(m_list_events);
    long first = 0;
    for (const event& e : m_list_events) {
        if (!e.is_selected())
            continue;
        // The first event copied becomes tick 0 of the clipboard, so paste_selected() can simply
        // add its target tick.
        if (copies.empty())
            first = e.get_timestamp();
        copies.push_back(copy_at(e, e.get_timestamp() - first));
    }
    m_list_clipboard = {};
    m_list_clipboard.merge(std::move(copies), placement::after_equals);
}

void sequence::paste_selected(long tick, int note)
{
    if (m_list_clipboard.empty())
        return;

    int highest = 0;
    for (const event& e : m_list_clipboard) {
        if (e.is_note())
            highest = std::max(highest, e.get_note());
    }
    // Notes 60, 64 and 67 pasted on 72 move up by 5, to 65, 69 and 72.
    const int shift = m_list_clipboard[0].is_note() ? note - highest : 0;

    const auto before_start = [&](const event& e) { return e.get_timestamp() + tick < 0; };
    std::vector<event> copies;
    copies.reserve(m_list_clipboard.size());
    for (const event& e : m_list_clipboard) {
        // Events before tick 0 are left out here, since verify_and_link() only looks for those
        // past the end.
        if (before_start(e) || (e.is_linked() && before_start(*e.get_linked())))
            continue;
        copies.push_back(copy_at(e, e.get_timestamp() + tick));
        if (e.is_note())
            copies.back().set_note(e.get_note() + shift);
    }

    const std::lock_guard guard{m_mutex};
    m_list_events.merge(std::move(copies), placement::after_equals);
    verify_and_link();
}

event_box sequence::get_clipboard_box()
{
    if (m_list_clipboard.empty())
        return {0, 0, 0, 0};
    event_box box;
    for (const event& e : m_list_clipboard)
        box.include(e);
    return box;
}

void sequence::push_undo()
{
    const std::lock_guard guard{m_mutex};
    m_undo_events.push_back(m_list_events);
}

void sequence::pop_undo()
{
    const std::lock_guard guard{m_mutex};
    if (m_undo_events.empty())
        return;
    const event_list undone = std::exchange(m_list_events, std::move(m_undo_events.back()));
    m_undo_events.pop_back();

    // As in remove_marked(): a sounding note whose note-off has just gone would hang.
    for (const event& e : undone) {
        const bool sounding = e.is_note_off() && m_playing_notes[e.get_note()] > 0;
        // A note-off that stands at the same tick in both lists will still end the note. If
        // undoing moves it from 96 to 144, the note is ended now.
        if (sounding && !mark_twin(m_list_events, e))
            end_note(e);
    }
    verify_and_link();  // Also clears the marks.
    unselect();
}
