/*
 * Turns mouse and key events into edits of the triggers in one row at a time. A press stores the
 * tick and slot under the pointer in m_drop_tick and m_drop_row, and a plain left press on a
 * pattern also fills m_drag, which motion applies and release clears. Keys act on the row of the
 * last press. Undo is pushed with the press and not during motion, so a drag is undone together
 * with its press.
 */
#include "ui/song_editor/perfroll.hpp"

namespace {

using trigger_part = sequence::trigger_part;

// The grab zones lie around the handles: at the top of a trigger's start, at the bottom of its end.
constexpr long c_start_zone_last_y = 5;
constexpr long c_end_zone_first_y = 17;

// A short trigger has both its ends within reach, so the height decides. In one at 0-191, tick 96
// gives start_edge at y 3, end_edge at y 20 and whole at y 10.
trigger_part part_at(tick_span placed, long tick, long y)
{
    const long y_in_row = y % c_song_row_height;
    if (tick <= placed.start + c_song_edge_ticks && y_in_row <= c_start_zone_last_y)
        return trigger_part::start_edge;
    if (tick >= placed.end - c_song_edge_ticks && y_in_row >= c_end_zone_first_y)
        return trigger_part::end_edge;
    return trigger_part::whole;
}

}  // namespace

bool perfroll::on_button_press_event(GdkEventButton* event)
{
    if (is_repeated_press(event))
        return true;
    grab_focus();
    // m_drop_row still names the row of the last press here; once it is overwritten below, that
    // row would keep its selection.
    if (sequence* previous = m_perform.get_sequence(m_drop_row)) {
        previous->unselect_triggers();
        redraw_row(m_drop_row);
    }

    const point at = position_of(event);
    m_drag.reset();
    m_drop_tick = m_time.tick_at(at.x);
    m_drop_row = m_rows.slot_at(at.y);
    sequence* pattern = m_perform.get_sequence(m_drop_row);
    if (pattern == nullptr)
        return true;

    // With Control held, the left button falls through to the split, as the middle one does.
    if (event->button == c_left_button && !holds_control(event)) {
        press_left(*pattern, at.y);
        redraw_row(m_drop_row);
    } else if (event->button <= c_right_button && pattern->get_trigger_state(m_drop_tick)) {
        m_perform.push_trigger_undo();
        if (event->button == c_right_button) {
            pattern->del_trigger(m_drop_tick);  // It leaves the screen with the release.
        } else {
            pattern->split_trigger(m_drop_tick);
            redraw_row(m_drop_row);
        }
    }
    return true;
}

/// Takes hold of the trigger under the pointer, or adds one there.
void perfroll::press_left(sequence& pattern, long y)
{
    m_perform.push_trigger_undo();
    if (const std::optional<tick_span> placed = pattern.intersectTriggers(m_drop_tick)) {
        pattern.select_trigger(m_drop_tick);
        const trigger_part part = part_at(*placed, m_drop_tick, y);
        // The offset is the pointer's distance from the held point. A start at 768 grabbed at 800
        // gives 32; with the pointer at 1024 and a snap of 192, drag_to aims at 992, rounded down
        // to 960.
        m_drag = {part,
                  m_drop_tick - (part == trigger_part::end_edge ? placed->end : placed->start)};
    } else {
        const long length = pattern.get_length();
        pattern.add_trigger(round_down(m_drop_tick, length), length, 0, true);
        // A drag without a part makes drag_to grow the new trigger. A bare {} would empty the
        // optional instead.
        m_drag = drag{};
    }
}

bool perfroll::on_motion_notify_event(GdkEventMotion* event)
{
    const point at = position_of(event);
    set_pointer(pointer_at(at));
    sequence* pattern = m_perform.get_sequence(m_drop_row);
    if (m_drag && pattern != nullptr) {
        drag_to(*pattern, m_time.tick_at(at.x));
        redraw_row(m_drop_row);
    }
    return true;
}

void perfroll::drag_to(sequence& pattern, long tick)
{
    const auto [part, offset] = *m_drag;
    if (!part) {
        const long length = pattern.get_length();
        // With a length of 768, a pointer at tick 1600 passes on 1536, the start of the repetition
        // under it.
        pattern.grow_trigger(m_drop_tick, round_down(tick, length), length);
        return;
    }
    // An end is inclusive: it is the tick after it that belongs on the grid.
    const long target = round_down(tick - offset, m_snap_ticks);
    pattern.move_selected_triggers_to(part == trigger_part::end_edge ? target - 1 : target,
                                      part == trigger_part::whole, *part);
}

// Shares part_at with press_left, so the cursor foretells what a press would take hold of.
Gdk::CursorType perfroll::pointer_at(point at) const
{
    const sequence* pattern = m_perform.get_sequence(m_rows.slot_at(at.y));
    if (pattern == nullptr)
        return Gdk::CROSSHAIR;
    const long tick = m_time.tick_at(at.x);
    const std::optional<tick_span> placed = pattern->intersectTriggers(tick);
    if (!placed)
        return Gdk::PENCIL;
    switch (part_at(*placed, tick, at.y)) {
    case trigger_part::start_edge: return Gdk::RIGHT_PTR;
    case trigger_part::end_edge: return Gdk::LEFT_PTR;
    default: return Gdk::CENTER_PTR;
    }
}

bool perfroll::on_button_release_event(GdkEventButton* /*event*/)
{
    m_drag.reset();
    redraw_row(m_drop_row);
    return true;
}

bool perfroll::on_key_press_event(GdkEventKey* event)
{
    if (is_space_bar(event))
        m_perform.toggle_transport(true);

    sequence* pattern = m_perform.get_sequence(m_drop_row);
    if (pattern == nullptr)
        return false;
    // Undo has to be pushed before the edit, while the old triggers are still there. Copying needs
    // no such step.
    const auto undoably = [&](void (sequence::*edit)()) {
        m_perform.push_trigger_undo();
        (pattern->*edit)();
    };
    switch (edit_key_of(event)) {
    case edit_key::erase: undoably(&sequence::del_selected_trigger); break;
    case edit_key::cut: undoably(&sequence::cut_selected_trigger); break;
    case edit_key::paste: undoably(&sequence::paste_trigger); break;
    case edit_key::copy: pattern->copy_selected_trigger(); break;
    default: return false;
    }
    redraw();
    return true;
}

bool perfroll::on_scroll_event(GdkEventScroll* event)
{
    m_rows.scroll(event);
    return true;
}
