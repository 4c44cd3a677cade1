/*
 * Writes text by copying glyph cells out of two pre-drawn sheets, one for each colour scheme.
 * init() must run first, because it makes the pixmaps that render_string_on_drawable() reads.
 */
#include "ui/common/font.hpp"

#include "ui/common/font_sheets.hpp"

#include <gdkmm/bitmap.h>
#include <gdkmm/colormap.h>

void font::init(const Glib::RefPtr<Gdk::Window>& window)
{
    Glib::RefPtr<Gdk::Bitmap> mask;
    m_black_pixmap = Gdk::Pixmap::create_from_xpm(window->get_colormap(), mask, font_b_xpm);
    m_white_pixmap = Gdk::Pixmap::create_from_xpm(window->get_colormap(), mask, font_w_xpm);
}

void font::render_string_on_drawable(const Glib::RefPtr<Gdk::GC>& gc, int x, int y,
                                     const Glib::RefPtr<Gdk::Drawable>& drawable, const char* str,
                                     Color color) const
{
    const auto& sheet = color == Color::black_on_white ? m_black_pixmap : m_white_pixmap;
    // A null string draws nothing. 'A' is 65, so its glyph is copied from x = 1 * 9 + 2 = 11 and y
    // = 4 * 13 + 2 = 54.
    for (; str != nullptr && *str != '\0'; ++str, x += c_glyph_width)
        drawable->draw_drawable(gc, sheet, glyph_x(*str), glyph_y(*str), x, y, c_glyph_width,
                                c_glyph_height);
}
