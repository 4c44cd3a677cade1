/*
 * Translates pointer positions on the piano roll into ticks and notes and passes them to the
 * pattern. The overrides give the editing code in edit_canvas its pitch axis: snap_y() turns a
 * window y into a virtual one, and note_at() makes a note of that. Button releases, pointer motion
 * and key presses get the roll's own handling first and then go on to the base class.
 */
#include "ui/pattern_editor/seqroll.hpp"

#include "ui/pattern_editor/note_rows.hpp"

#include <algorithm>

namespace {

/// A painted note ends this many ticks early, so that the next one on its row starts afresh.
constexpr long c_note_gap = 2;
/// The last third of a note, but no more ticks than this, drags its end.
constexpr long c_max_handle_ticks = 16;

}  // namespace

long seqroll::scroll_y() const
{
    return scroll_y_of(m_vadjust);
}

// The scroll position goes in before the rounding, so the result is the top of a row in the whole
// roll. With rows of 8 pixels, y 13 at scroll 45 gives 58, then 56.
long seqroll::snap_y(long window_y) const
{
    return round_down(window_y + scroll_y(), c_note_row_height);
}

int seqroll::note_at(long y) const
{
    return note_of_y(y);
}

// Takes a virtual x and gives a span that starts and ends on the same tick. Only painting snaps to
// the grid; other aims need the exact tick.
tick_span seqroll::reach(long x, aim purpose) const
{
    const long tick = zoom() * (purpose == aim::paint ? snap_x(x) : x);
    return {tick, tick};
}

int seqroll::select(tick_span ticks, int note_h, int note_l, sequence::select_action_e action)
{
    return m_seq.select_note_events(ticks.start, note_h, ticks.end, note_l, action);
}

void seqroll::paint_event(long tick, int note)
{
    m_seq.add_note(tick, m_note_length - c_note_gap, note, true);
}

edit_canvas::grip seqroll::grip_at(point at) const
{
    const long tick = zoom() * at.x;
    const std::optional<tick_span> note = m_seq.intersectNotes(tick, note_at(at.y));
    if (!note)
        return grip::none;
    // A note from 0 to 48 has a handle of 16 ticks, so it grows from tick 32 on. From 0 to 96 a
    // third would be 32, the cap makes it 16, and it grows from tick 80 on.
    const long handle = std::min((note->end - note->start) / 3, c_max_handle_ticks);
    return tick >= note->end - handle && tick > note->start + handle ? grip::grow : grip::move;
}

rect seqroll::rows_of(const event_box& events) const
{
    // The highest note has the topmost row, and both end notes count: 62 down to 60 makes three
    // rows.
    return {.y = row_top_of(events.note_h),
            .height = (events.note_h - events.note_l + 1L) * c_note_row_height};
}

Gdk::CursorType seqroll::resting_pointer(point at) const
{
    switch (is_painting() ? grip::none : grip_at(at)) {
    case grip::grow: return Gdk::LEFT_PTR;
    case grip::move: return Gdk::CENTER_PTR;
    default: return Gdk::PENCIL;
    }
}

bool seqroll::on_button_release_event(GdkEventButton* event)
{
    cancel_paste();
    return edit_canvas::on_button_release_event(event);
}

bool seqroll::on_motion_notify_event(GdkEventMotion* event)
{
    m_seqkeys.set_hint_key(note_at(snap_y(position_of(event).y)));
    return edit_canvas::on_motion_notify_event(event);
}

bool seqroll::on_key_press_event(GdkEventKey* event)
{
    if (is_space_bar(event))
        m_perform.toggle_transport(false);
    return edit_canvas::on_key_press_event(event);
}

bool seqroll::on_scroll_event(GdkEventScroll* event)
{
    scroll_by_wheel(m_vadjust, event, c_rows_per_wheel_turn);
    return true;
}

bool seqroll::on_enter_notify_event(GdkEventCrossing* /*event*/)
{
    m_seqkeys.set_hint_state(true);
    return false;
}

bool seqroll::on_leave_notify_event(GdkEventCrossing* /*event*/)
{
    m_seqkeys.set_hint_state(false);
    return false;
}
