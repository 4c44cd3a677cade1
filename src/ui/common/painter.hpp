#pragma once

#include "ui/common/font.hpp"

#include <array>
#include <gdkmm/color.h>
#include <span>
#include <string>

// Pixels are `long` here: far-off ticks make large coordinates, and only the painter cuts them
// down.

struct point {
    long x = 0;
    long y = 0;
};

struct rect {
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;

    /// The rectangle from one corner to the opposite one.
    static rect spanning(point a, point b);
    rect shifted(long dx, long dy) const { return {x + dx, y + dy, width, height}; }
    /// The pixels that an outline of this rectangle covers: one more across and down.
    rect outlined() const { return {x, y, width + 1, height + 1}; }
};

/// A horizontal line, both ends included.
struct dash {
    long y = 0;
    long x1 = 0;
    long x2 = 0;
};

/// `backdrop` is the theme's window background.
enum class color { black, white, grey, dark_grey, light_grey, orange, backdrop };
using palette = std::array<Gdk::Color, static_cast<int>(color::backdrop) + 1>;

enum class stroke { solid, dotted };

/// Draws on a window or a pixmap. Takes any coordinates: what lies far outside is clipped here,
/// before the window system's 16 bits could wrap it into view.
class painter {
public:
    painter(Glib::RefPtr<Gdk::Drawable> target, Glib::RefPtr<Gdk::GC> gc, const palette& colors);

    void fill(color ink, rect area);
    void outline(color ink, rect area);
    void line(color ink, point from, point to, stroke style = stroke::solid);
    void dashes(color ink, std::span<const dash> lines);
    void text(point at, const std::string& bytes, font::Color ink = font::Color::black_on_white);
    void copy(const Glib::RefPtr<Gdk::Pixmap>& source, rect area, point to);

private:
    void use(color ink);

    Glib::RefPtr<Gdk::Drawable> m_target;
    Glib::RefPtr<Gdk::GC> m_gc;
    const palette& m_colors;
};
