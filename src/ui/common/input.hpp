#pragma once

#include "ui/common/painter.hpp"

#include <gtkmm/adjustment.h>

constexpr unsigned c_left_button = 1;
constexpr unsigned c_middle_button = 2;
constexpr unsigned c_right_button = 3;

inline const Gdk::EventMask c_click_events = Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK;
inline const Gdk::EventMask c_pointer_events = c_click_events | Gdk::POINTER_MOTION_MASK;
inline const Gdk::EventMask c_crossing_events = Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK;

/// Where in its window a pointer event happened.
point position_of(const auto* event)
{
    return {static_cast<long>(event->x), static_cast<long>(event->y)};
}

bool holds_control(const auto* event)
{
    return (event->state & GDK_CONTROL_MASK) != 0;
}

bool holds_shift(const auto* event)
{
    return (event->state & GDK_SHIFT_MASK) != 0;
}

/// Whether this is the extra event that the toolkit sends after the presses of a double click.
inline bool is_repeated_press(const GdkEventButton* event)
{
    return event->type != GDK_BUTTON_PRESS;
}

/// The keys that mean the same in every editor.
enum class edit_key { none, erase, cut, copy, paste, undo };
edit_key edit_key_of(const GdkEventKey* event);
bool is_space_bar(const GdkEventKey* event);

/// Where an adjustment stands, in whole units.
inline long position_of(const Gtk::Adjustment& adjustment)
{
    return static_cast<long>(adjustment.get_value());
}

/// Gives an adjustment a new range, and scrolls back if its page would end beyond that.
void set_scroll_range(Gtk::Adjustment& adjustment, long total, long page, long step);
/// Scrolls by `distance` for a turn of the wheel.
void scroll_by_wheel(Gtk::Adjustment& adjustment, const GdkEventScroll* event, double distance);
