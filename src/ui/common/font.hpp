#pragma once

#include <gdkmm/gc.h>
#include <gdkmm/pixmap.h>
#include <gdkmm/window.h>

/// The 6 x 10 bitmap font in which every canvas writes. Text is opaque, one cell per byte.
class font {
public:
    enum class Color { black_on_white, white_on_black };

    /// Loads the glyph sheets onto the display. Nothing can be written before this.
    void init(const Glib::RefPtr<Gdk::Window>& window);

    void render_string_on_drawable(const Glib::RefPtr<Gdk::GC>& gc, int x, int y,
                                   const Glib::RefPtr<Gdk::Drawable>& drawable, const char* str,
                                   Color color) const;

private:
    Glib::RefPtr<Gdk::Pixmap> m_black_pixmap;
    Glib::RefPtr<Gdk::Pixmap> m_white_pixmap;
};
