/*
 * Holds what the canvases along a pattern's time axis share: the zoom, the visible span and the
 * vertical grid. The scroll position is kept in ticks and not pixels, so a change of zoom leaves
 * the left edge on the same tick.
 */
#include "ui/pattern_editor/time_canvas.hpp"

namespace {

constexpr long c_grid_line_pitch = 6;

}  // namespace

time_canvas::time_canvas(sequence& pattern, Gtk::Adjustment& hadjust, Gdk::EventMask events)
    : canvas(events), m_seq(pattern), m_hadjust(hadjust)
{
    follow(hadjust);
}

// Goes through the virtual reset(), so that a derived canvas can also bring up to date whatever
// depends on the zoom.
void time_canvas::set_zoom(int zoom)
{
    m_zoom = zoom;
    reset();
}

tick_span time_canvas::visible_ticks() const
{
    // The end is exclusive. Scrolled to tick 768 at zoom 2, a canvas 300 pixels wide shows 768 up
    // to 1368.
    const long first = position_of(m_hadjust);
    return {first, first + m_zoom * width()};
}

void time_canvas::draw_time_grid(painter& picture, color beat_ink,
                                 const std::function<color(long tick)>& dotted_ink) const
{
    const tick_span visible = visible_ticks();
    // The step is 6 pixels at any zoom, for instance 12 ticks at zoom 2. Counting it from tick 0
    // keeps the lines on the same ticks while the view scrolls.
    const long step = c_grid_line_pitch * m_zoom;
    for (long tick = round_down(visible.start, step); tick < visible.end; tick += step) {
        const point top{x_of(tick), 0};
        const point bottom{top.x, height()};
        // Bars are tested first, because a bar's tick is a multiple of the beat as well.
        if (tick % bar_ticks() == 0)
            picture.line(color::black, top, bottom);
        else if (tick % ticks_per_beat(m_seq.get_bw()) == 0)
            picture.line(beat_ink, top, bottom);
        else
            picture.line(dotted_ink(tick), top, bottom, stroke::dotted);
    }
}
