/*
 * Turns mouse and key events into edits of the pattern by way of one gesture state. A press fixes
 * the drop point and chooses the gesture, motion moves the current point and promotes an armed
 * gesture, and the release carries it out and returns to none. Pasting is the exception: it
 * outlives releases and ends with the next press. The subclass decides what a point hits, which
 * row it lies in and what dragging there does.
 */
#include "ui/pattern_editor/edit_canvas.hpp"

#include <algorithm>

edit_canvas::edit_canvas(sequence& pattern, Gtk::Adjustment& hadjust, Gdk::EventMask events,
                         long row_height, long move_margin)
    : time_canvas(pattern, hadjust, events | c_pointer_events | Gdk::KEY_PRESS_MASK),
      m_row_height(row_height), m_move_margin(move_margin)
{
    set_can_focus();
}

void edit_canvas::set_snap(int snap)
{
    m_snap = snap;
    redraw();
}

long edit_canvas::snap_x(long x) const
{
    // The width of a snap column in pixels: a snap of 48 ticks at zoom 2 gives 24, so x 50 becomes
    // 48. Where the zoom exceeds the snap the division yields 0, and the lower limit of 1 keeps
    // the rounding step valid.
    return round_down(x, std::max(m_snap / zoom(), 1L));
}

point edit_canvas::virtual_point(point in_window) const
{
    return {in_window.x + scroll_x(), snap_y(in_window.y)};
}

bool edit_canvas::hit(point at, aim purpose, sequence::select_action_e action)
{
    // The same note is passed as upper and lower limit, so only the row under the point counts.
    // With a selecting or deselecting action this changes the pattern's selection as well as
    // answering the question.
    return select(reach(at.x, purpose), note_at(at.y), note_at(at.y), action) != 0;
}

rect edit_canvas::convert_tn_box_to_rect(const event_box& events) const
{
    rect box = rows_of(events);
    box.x = events.tick_s / zoom();
    // Subtracts the two converted edges instead of converting the length, so the right edge falls
    // where its tick is drawn. At zoom 4, ticks 7 to 13 become pixels 1 to 3, a width of 2, while
    // the length of 6 ticks alone would give 1.
    box.width = events.tick_f / zoom() - box.x;
    return box;
}

bool edit_canvas::on_button_press_event(GdkEventButton* event)
{
    // Key events go to the focused widget, so a click here is what directs the edit keys to this
    // canvas.
    grab_focus();
    const point at = virtual_point(position_of(event));
    if (m_gesture == gesture::pasting) {
        // Cleared before pasting, so the release that follows this press finds no gesture to carry
        // out.
        m_gesture = gesture::none;
        paste_at(zoom() * snap_x(at.x), note_at(at.y));
    } else if (event->button == c_left_button || event->button == c_right_button) {
        // A press of either button during another drag drops that drag without carrying it out.
        m_gesture = gesture::none;
        m_drop = m_current = at;
        if (event->button == c_left_button)
            press_left(holds_control(event), holds_shift(event));
        else
            press_right(holds_control(event));
    }
    updateMousePtr();
    draw_selection_on_window();
    return true;
}

// Empty space without Control paints. Otherwise the selection is settled first and the gesture
// chosen after it, because moving, growing and copying all act on whatever is selected by then.
void edit_canvas::press_left(bool control, bool shift)
{
    const bool on_event = hit(m_drop, aim::pick, sequence::e_query_any_hit);
    if (!on_event && !control) {
        start_painting();
        return;
    }

    if (!hit(m_drop, aim::pick, sequence::e_query_selected_hit)) {
        // Control on an unselected event adds it to the selection. On empty space Control starts a
        // band, and Shift is needed as well to keep what was selected before. A plain press on an
        // unselected event replaces the selection.
        const bool extends_selection = control && (on_event || shift);
        if (!extends_selection)
            m_seq.unselect();
        m_just_selected = hit(m_drop, aim::pick, sequence::e_select_first_hit);
        edited();
    }

    // When the grip is none, no branch applies: the gesture stays none and the press has only
    // selected.
    if (!on_event) {
        m_gesture = gesture::selecting;
    } else if (control) {
        m_gesture = gesture::copy_armed;
    } else if (const grip held = grip_at(m_drop); held == grip::move) {
        start_move();
    } else if (held == grip::grow) {
        m_gesture = gesture::growing;
        m_selected = convert_tn_box_to_rect(m_seq.get_selected_box());
    }
}

void edit_canvas::start_painting()
{
    m_gesture = gesture::painting;
    // An event already within the paint reach gets no second one at the press, but the gesture
    // stays painting, so dragging on from here still paints.
    if (hit(m_drop, aim::paint, sequence::e_query_any_hit))
        return;
    m_seq.push_undo();
    paint_event(zoom() * snap_x(m_drop.x), note_at(m_drop.y));
    edited();
}

// Aligns both the box and the press to the snap grid. With 24-pixel columns and a selection
// starting at 50, the offset is 2 and the box is drawn from 48. A press at 60 also becomes 48;
// dragging to 75 gives 72, so dx is 24. The release subtracts the offset and moves by 22, which
// puts the selection's start at 72, on the grid.
void edit_canvas::start_move()
{
    m_gesture = gesture::move_armed;
    m_selected = convert_tn_box_to_rect(m_seq.get_selected_box());
    m_selected.width += m_move_margin;
    m_move_snap_offset = m_selected.x - snap_x(m_selected.x);
    m_selected.x -= m_move_snap_offset;
    m_drop.x = m_current.x = snap_x(m_drop.x);
}

void edit_canvas::press_right(bool control)
{
    if (hit(m_drop, aim::erase, sequence::e_select_first_hit)) {
        delete_selected();
    } else {
        if (!control)
            m_seq.unselect();
        m_gesture = gesture::selecting;
        // The band begins at the left end of the ticks that the erase has just searched, not at
        // the pointer itself.
        m_drop.x = reach(m_drop.x, aim::erase).start / zoom();
    }
    edited();
}

void edit_canvas::start_paste()
{
    m_gesture = gesture::pasting;
    m_current.x = snap_x(m_current.x);
    // No press need have come before a paste, so the drop point is set here. The box then starts
    // with no displacement and follows the pointer from this spot.
    m_drop = m_current;
    // The clipboard's first event and highest note land on the pointer.
    m_selected = convert_tn_box_to_rect(sequence::get_clipboard_box());
    m_selected.x += m_drop.x;
    m_selected.y = m_drop.y;
}

void edit_canvas::cancel_paste()
{
    if (m_gesture == gesture::pasting)
        m_gesture = gesture::none;
}

/// Notes where the pointer is. A box that is being carried steps from one snap column to the next.
void edit_canvas::track(point at)
{
    m_current = at;
    if (m_gesture == gesture::moving || m_gesture == gesture::copying ||
        m_gesture == gesture::pasting)
        m_current.x = snap_x(at.x);
}

bool edit_canvas::on_motion_notify_event(GdkEventMotion* event)
{
    // Promoted before the point is tracked, so that the very first motion is already held to the
    // snap columns.
    if (m_gesture == gesture::move_armed)
        m_gesture = gesture::moving;
    track(virtual_point(position_of(event)));

    // The originals go to the clipboard and are unselected, and the copy is then carried like a
    // paste. start_paste sets the gesture to pasting, so it has to be overwritten afterwards: a
    // copy is dropped by the release, not by the next press.
    if (m_gesture == gesture::copy_armed) {
        m_seq.copy_selected();
        m_seq.unselect();
        start_paste();
        m_gesture = gesture::copying;
    } else if (m_gesture == gesture::painting) {
        paint_event(zoom() * snap_x(m_current.x), note_at(m_current.y));
    }
    updateMousePtr();
    draw_selection_on_window();
    return true;
}

bool edit_canvas::on_button_release_event(GdkEventButton* event)
{
    track(virtual_point(position_of(event)));
    finish_gesture(event);
    if (m_gesture != gesture::pasting)
        m_gesture = gesture::none;
    m_just_selected = false;
    m_seq.unpaint_all();
    updateMousePtr();
    draw_selection_on_window();
    return true;
}

/// Carries the gesture out, unless the release is that of a button which only cancels it.
void edit_canvas::finish_gesture(const GdkEventButton* release)
{
    const bool left = release->button == c_left_button;
    const long dx = m_current.x - m_drop.x;

    if (m_gesture == gesture::selecting && (left || release->button == c_right_button)) {
        toggle_band();
    } else if (m_gesture == gesture::growing && (left || release->button == c_middle_button)) {
        m_seq.push_undo();
        if (holds_shift(release))
            m_seq.stretch_selected(dx * zoom());
        else
            m_seq.grow_selected(dx * zoom());
        edited();
    } else if (m_gesture == gesture::moving && left) {
        m_seq.push_undo();
        // The offset removed from the box at the press is taken off here too. Since y grows
        // downwards and notes upwards, the rows are counted from the current point to the drop:
        // from y 80 up to 64 with 8-pixel rows moves the notes by +2.
        m_seq.move_selected_notes((dx - m_move_snap_offset) * zoom(),
                                  static_cast<int>((m_drop.y - m_current.y) / m_row_height));
        edited();
    } else if (m_gesture == gesture::copying && left) {
        paste_at(reach(m_current.x, aim::drop).start, note_at(m_current.y));
    } else if (m_gesture == gesture::copy_armed && left && holds_control(release) &&
               !m_just_selected) {
        // Control was pressed on an event that was already selected and the pointer never moved,
        // so the click takes that event out of the selection.
        hit(m_current, aim::drop, sequence::e_deselect_hits);
        edited();
    }
}

void edit_canvas::toggle_band()
{
    const rect band = rect::spanning(m_drop, m_current);
    // The top of the band is its highest note and so comes first. Points lie on row tops, so the
    // bottom edge still names the last row touched, and a band without height covers one row.
    select({zoom() * band.x, zoom() * (band.x + band.width)}, note_at(band.y),
           note_at(band.y + band.height), sequence::e_toggle_hits);
    edited();
}

bool edit_canvas::on_key_press_event(GdkEventKey* event)
{
    switch (edit_key_of(event)) {
    // Returning false lets GTK offer the key to other handlers.
    case edit_key::none: return false;
    case edit_key::erase: delete_selected(); break;
    case edit_key::cut:
        m_seq.copy_selected();
        delete_selected();
        break;
    case edit_key::copy: m_seq.copy_selected(); break;
    case edit_key::paste: start_paste(); break;
    case edit_key::undo: m_seq.pop_undo(); break;
    }
    edited();
    return true;
}

void edit_canvas::paste_at(long tick, int note)
{
    m_seq.push_undo();
    m_seq.paste_selected(tick, note);
    edited();
}

void edit_canvas::delete_selected()
{
    // The undo state is taken while the events are still there. Marking then limits the removal to
    // the selection.
    m_seq.push_undo();
    m_seq.mark_selected();
    m_seq.remove_marked();
}

/// Every view of the pattern, this one included, redraws when its timer finds the flag.
void edit_canvas::edited()
{
    m_seq.set_dirty();
}

void edit_canvas::updateMousePtr()
{
    set_pointer(gesture_box() ? Gdk::LEFT_PTR : resting_pointer(m_current));
}

/// The box that shows what the release will do, for the gestures that have one.
std::optional<rect> edit_canvas::gesture_box() const
{
    const long dx = m_current.x - m_drop.x;
    rect box = m_selected;
    switch (m_gesture) {
    case gesture::selecting:
        box = rect::spanning(m_drop, m_current);
        // Both points are row tops, so the last row has to be added. From y 16 to 32 with 8-pixel
        // rows the height becomes 24, which is three rows.
        box.height += m_row_height;
        return box;
    // Dragging left past the start of the box would make its width negative; it stays at least one
    // pixel wide.
    case gesture::growing: box.width = std::max(box.width + dx, 1L); return box;
    case gesture::moving:
    case gesture::copying:
    case gesture::pasting: return box.shifted(dx, m_current.y - m_drop.y);
    default: return std::nullopt;
    }
}

void edit_canvas::draw_selection_on_window()
{
    draw_marks(m_old, [this](painter& window) { paint_marks(window); });
}

void edit_canvas::paint_marks(painter& window)
{
    // Cleared first, so that when there is no box to draw, no old one is remembered for the next
    // call.
    m_old = {};
    if (const std::optional<rect> box = gesture_box()) {
        const rect in_window = box->shifted(-scroll_x(), -scroll_y());
        window.outline(color::black, in_window);
        m_old = in_window.outlined();
    }
}
