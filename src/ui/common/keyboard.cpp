/*
 * Asks the X server directly about key states and focus changes, beneath the toolkit's own events.
 */
#include "ui/common/keyboard.hpp"

#include <array>
#include <utility>

// Last: Xlib defines macros with everyday names.
#include <gdk/gdkx.h>

bool is_key_down(unsigned keycode)
{
    std::array<char, 32> keys{};
    XQueryKeymap(gdk_x11_get_default_xdisplay(), keys.data());
    // The server returns one bit per key code. Code 38 is bit 6 of byte 4; codes above 255 make
    // at() throw.
    return (keys.at(keycode / 8) & 1 << keycode % 8) != 0;
}

departure_watch::departure_watch(Gtk::Window& window, std::function<void()> left)
    : m_window(window), m_left(std::move(left))
{
    // A null window means the events of all windows. The destructor must pass the same function
    // and pointer to remove the filter.
    gdk_window_add_filter(nullptr, filter, this);
}

departure_watch::~departure_watch()
{
    gdk_window_remove_filter(nullptr, filter, this);
}

GdkFilterReturn departure_watch::filter(GdkXEvent* native, GdkEvent* /*translated*/, gpointer watch)
{
    const auto& self = *static_cast<departure_watch*>(watch);
    const XFocusChangeEvent& focus = static_cast<XEvent*>(native)->xfocus;
    const bool moved_away = focus.type == FocusOut && focus.detail != NotifyInferior &&
                            (focus.mode == NotifyNormal || focus.mode == NotifyWhileGrabbed);
    // An unrealized window has no X window to compare with, so this is tested first.
    if (moved_away && self.m_window.get_realized() &&
        focus.window == gdk_x11_drawable_get_xid(self.m_window.get_window()->gobj()))
        self.m_left();
    return GDK_FILTER_CONTINUE;
}
