/*
 * Draws shapes, text and pixmap parts after bringing `long` coordinates into a range the window
 * system can hold. Each drawing method clips first, then sets the ink where the GC's colour
 * matters, then draws.
 */
#include "ui/common/painter.hpp"

#include "base/globals.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Beyond any window, yet close enough for a width between them to fit into 16 bits.
constexpr long c_min_coordinate = -8192;
// The widest span is 24575 + 8192 = 32767, the largest signed 16-bit number.
constexpr long c_max_coordinate = 24575;

int clipped(long coordinate)
{
    return static_cast<int>(std::clamp(coordinate, c_min_coordinate, c_max_coordinate));
}

// Clips both edges and takes the width between them. From x = -10000 with width 10100, the edges
// are -8192 and 100, so the width becomes 8292. An area wholly beyond one side shrinks to 0.
GdkRectangle clipped(rect area)
{
    const int x = clipped(area.x);
    const int y = clipped(area.y);
    return {x, y, clipped(area.x + area.width) - x, clipped(area.y + area.height) - y};
}

/// Slides one end of a line along the line until its x is in range.
GdkPoint clipped(point end, point other_end)
{
    const int x = clipped(end.x);
    const long run = other_end.x - end.x;
    // Keeps the slope. From (-18192, 0) towards (1808, 20000), x moves by 10000 and so does y,
    // giving (-8192, 10000). A vertical line has no run to divide by.
    const long rise = run == 0 ? 0 : (other_end.y - end.y) * (x - end.x) / run;
    return {x, clipped(end.y + rise)};
}

void set_line_style(const Glib::RefPtr<Gdk::GC>& gc, Gdk::LineStyle style)
{
    gc->set_line_attributes(0, style, Gdk::CAP_BUTT, Gdk::JOIN_MITER);
}

}  // namespace

rect rect::spanning(point a, point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

painter::painter(Glib::RefPtr<Gdk::Drawable> target, Glib::RefPtr<Gdk::GC> gc,
                 const palette& colors)
    : m_target(std::move(target)), m_gc(std::move(gc)), m_colors(colors)
{
}

void painter::use(color ink)
{
    // The palette must hold its colours in the order of the enum.
    m_gc->set_foreground(m_colors[static_cast<int>(ink)]);
}

void painter::fill(color ink, rect area)
{
    const GdkRectangle r = clipped(area);
    if (r.width <= 0 || r.height <= 0)
        return;
    use(ink);
    m_target->draw_rectangle(m_gc, true, r.x, r.y, r.width, r.height);
}

void painter::outline(color ink, rect area)
{
    const GdkRectangle r = clipped(area);
    // Zero is allowed, unlike in fill(), because an outline covers one pixel more than its size.
    if (r.width < 0 || r.height < 0)
        return;
    use(ink);
    m_target->draw_rectangle(m_gc, false, r.x, r.y, r.width, r.height);
}

void painter::line(color ink, point from, point to, stroke style)
{
    // Both ends are worked out from the unclipped points, so neither correction bends the other.
    const GdkPoint a = clipped(from, to);
    const GdkPoint b = clipped(to, from);
    use(ink);
    if (style == stroke::dotted) {
        gint8 one_pixel = 1;
        m_gc->set_dashes(0, &one_pixel, 1);
        set_line_style(m_gc, Gdk::LINE_ON_OFF_DASH);
    }
    m_target->draw_line(m_gc, a.x, a.y, b.x, b.y);
    // The GC keeps its settings between calls, so later lines would be dotted too.
    if (style == stroke::dotted)
        set_line_style(m_gc, Gdk::LINE_SOLID);
}

void painter::dashes(color ink, std::span<const dash> lines)
{
    // Sends all lines in one call, and none for an empty list.
    if (lines.empty())
        return;
    std::vector<GdkSegment> segments;
    segments.reserve(lines.size());
    for (const dash& d : lines)
        segments.push_back({clipped(d.x1), clipped(d.y), clipped(d.x2), clipped(d.y)});
    use(ink);
    m_target->draw_segments(m_gc, segments.data(), static_cast<int>(segments.size()));
}

void painter::text(point at, const std::string& bytes, font::Color ink)
{
    p_font_renderer->render_string_on_drawable(m_gc, clipped(at.x), clipped(at.y), m_target,
                                               bytes.c_str(), ink);
}

void painter::copy(const Glib::RefPtr<Gdk::Pixmap>& source, rect area, point to)
{
    const GdkRectangle r = clipped(area);
    // Where clipping moved the source corner, the target moves equally. An area from x = -10000
    // copied to 0 starts at -8192 and lands at 1808.
    if (r.width > 0 && r.height > 0)
        m_target->draw_drawable(m_gc, source, r.x, r.y, clipped(to.x + r.x - area.x),
                                clipped(to.y + r.y - area.y), r.width, r.height);
}
