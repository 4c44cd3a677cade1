/*
 * Draws the ruler: a line and a number at chosen bars, and an END box at the pattern's length. The
 * zoom and the time signature decide how many bars lie between two numbers, and paint() then steps
 * through the visible ticks at that distance.
 */
#include "ui/pattern_editor/seqtime.hpp"

#include <algorithm>

namespace {

constexpr int c_ruler_height = 18;
constexpr int c_number_inset = 2;
constexpr rect c_end_box{0, 9, 19, 8};

/// Every how many bars a number is written, so that the numbers keep apart at any zoom.
long bars_per_label(long beats, long beat_width, long zoom)
{
    // In 4/4 a bar has 32 of these units. At zoom 32 the magnification is 1 and 128 / 32 / 1
    // labels every 4th bar; at zoom 16 it is every 2nd. At zoom 1 the division gives 0, which the
    // last max() raises to 1, as a step of 0 would never end the loop in paint().
    constexpr long widest_zoom = 32;
    constexpr long label_distance_in_32nds = 128;
    const long bar_in_32nds = std::max(beats * 32 / beat_width, 1L);
    const long magnification = std::max(widest_zoom / zoom, 1L);
    return std::max(label_distance_in_32nds / bar_in_32nds / magnification, 1L);
}

}  // namespace

seqtime::seqtime(sequence& pattern, Gtk::Adjustment& hadjust) : time_canvas(pattern, hadjust, {})
{
    set_size_request(10, c_ruler_height);
}

void seqtime::paint(painter& picture)
{
    picture.fill(color::white, whole());
    picture.fill(color::black, {0, height() - 1, width(), 1});

    const tick_span visible = visible_ticks();
    const long step = bar_ticks() * bars_per_label(m_seq.get_bpm(), m_seq.get_bw(), zoom());
    // Starts at or before the left edge, so a number whose line has just scrolled out can still
    // show its tail. The step is a whole number of bars, so the division below is exact, and bars
    // count from 1.
    for (long tick = round_down(visible.start, step); tick < visible.end; tick += step) {
        picture.fill(color::black, column(x_of(tick)));
        picture.text({x_of(tick) + c_number_inset, 0}, std::to_string(tick / bar_ticks() + 1));
    }

    const rect end = c_end_box.shifted(x_of(m_seq.get_length()), 0);
    picture.fill(color::black, end);
    picture.text({end.x + 1, end.y}, "END", font::Color::white_on_black);
}
