/*
 * Translates raw key and wheel events into editing commands and scroll positions, so that the
 * editors respond alike.
 */
#include "ui/common/input.hpp"

#include <algorithm>
#include <gdk/gdkkeysyms.h>

edit_key edit_key_of(const GdkEventKey* event)
{
    // Tested before Control, so Delete erases with or without it.
    if (event->keyval == GDK_KEY_Delete)
        return edit_key::erase;
    if (!holds_control(event))
        return edit_key::none;
    // Shift or Caps Lock yields the capital's key value, hence the lowering.
    switch (gdk_keyval_to_lower(event->keyval)) {
    case GDK_KEY_x: return edit_key::cut;
    case GDK_KEY_c: return edit_key::copy;
    case GDK_KEY_v: return edit_key::paste;
    case GDK_KEY_z: return edit_key::undo;
    default: return edit_key::none;
    }
}

bool is_space_bar(const GdkEventKey* event)
{
    return event->keyval == GDK_KEY_space;
}

void set_scroll_range(Gtk::Adjustment& adjustment, long total, long page, long step)
{
    adjustment.set_upper(static_cast<double>(total));
    adjustment.set_page_size(static_cast<double>(page));
    adjustment.set_step_increment(static_cast<double>(step));
    adjustment.set_page_increment(static_cast<double>(step));
    // With a total of 100 and a page of 30 the last position is 70, so a value of 90 moves back to
    // 70. A page larger than the total gives 0.
    const auto last_page = static_cast<double>(std::max(total - page, 0L));
    adjustment.set_value(std::min(adjustment.get_value(), last_page));
}

void scroll_by_wheel(Gtk::Adjustment& adjustment, const GdkEventScroll* event, double distance)
{
    if (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN)
        return;
    const double value =
        adjustment.get_value() + (event->direction == GDK_SCROLL_UP ? -distance : distance);
    // Stops at the ends of the range.
    adjustment.clamp_page(value, value + adjustment.get_page_size());
}
