#pragma once

// What the toolkit does not tell about the keyboard, asked of the X server.

#include <functional>
#include <gtkmm/window.h>

/// Whether a key, given by its hardware code, is down just now, whichever window gets its events.
bool is_key_down(unsigned keycode);

/// Tells when a window stops being the active one. The toolkit's focus-out also comes whenever a
/// menu or the window manager merely borrows the keyboard.
class departure_watch {
public:
    departure_watch(Gtk::Window& window, std::function<void()> left);
    departure_watch(const departure_watch&) = delete;
    departure_watch& operator=(const departure_watch&) = delete;
    ~departure_watch();

private:
    static GdkFilterReturn filter(GdkXEvent* native, GdkEvent* translated, gpointer watch);

    Gtk::Window& m_window;
    std::function<void()> m_left;
};
