#pragma once

#include "engine/sequence.hpp"
#include "ui/common/canvas.hpp"
#include "ui/common/input.hpp"

/// What the strip and the value lane show and edit; see event::is_kind().
struct event_kind {
    unsigned char status = c_note_on;
    unsigned char cc = 0;
};

/// A canvas that lies along a pattern's time axis, at the editor's zoom and scroll position.
///
/// A "virtual" x counts pixels from the pattern's start, a window x from the canvas's left edge.
class time_canvas : public canvas {
public:
    /// In ticks per pixel.
    void set_zoom(int zoom);
    /// The pattern's length or time signature has changed.
    virtual void reset() { redraw(); }

protected:
    time_canvas(sequence& pattern, Gtk::Adjustment& hadjust, Gdk::EventMask events);

    long zoom() const { return m_zoom; }
    long scroll_x() const { return position_of(m_hadjust) / m_zoom; }
    long x_of(long tick) const { return tick / m_zoom - scroll_x(); }
    tick_span visible_ticks() const;
    long bar_ticks() const { return ticks_per_bar(m_seq.get_bpm(), m_seq.get_bw()); }

    /// Draws a vertical line every few pixels: black on a bar, `beat_ink` on a beat, and dotted in
    /// the colour that `dotted_ink` gives for its tick elsewhere.
    void draw_time_grid(painter& picture, color beat_ink,
                        const std::function<color(long tick)>& dotted_ink) const;

    sequence& m_seq;
    Gtk::Adjustment& m_hadjust;

private:
    long m_zoom = 1;
};
