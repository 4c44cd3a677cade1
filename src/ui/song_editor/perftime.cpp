/*
 * Draws the song's ruler and turns clicks on it into marker positions. The markers live in the
 * engine: a press writes them there and paint reads them back, while the guides kept here set the
 * grid for clicks and the spacing of the measures.
 */
#include "ui/song_editor/perftime.hpp"

namespace {

constexpr int c_ruler_height = 18;
constexpr int c_number_inset = 2;
constexpr rect c_marker_box{0, 9, 7, 10};

}  // namespace

perftime::perftime(perform& engine, Gtk::Adjustment& hadjust)
    : canvas(c_click_events, exposure::repaints), m_perform(engine), m_time(hadjust)
{
    set_size_request(10, c_ruler_height);
    follow(hadjust);
}

void perftime::set_guides(long snap, long measure)
{
    m_snap_ticks = snap;
    m_measure_ticks = measure;
    redraw();
}

void perftime::paint(painter& picture)
{
    picture.fill(color::white, whole());
    picture.fill(color::black, {0, height() - 1, width(), 1});
    m_time.for_each_measure(m_measure_ticks, width(), [&](long measure, long x) {
        picture.fill(color::grey, column(x));
        picture.text({x + c_number_inset, 0}, std::to_string(measure + 1));
    });

    // Both boxes lie inside the span that they enclose.
    draw_marker(picture, m_perform.get_left_tick(), 0, "L");
    // The offset is 1 - 7 = -6, so with the marker at x 100 the box covers 94 to 100.
    draw_marker(picture, m_perform.get_right_tick(), 1 - c_marker_box.width, "R");
}

void perftime::draw_marker(painter& picture, long tick, long box_offset, const char* letter)
{
    const long x = m_time.x_of(tick);
    if (!within(x, 0, width()))
        return;
    const rect box = c_marker_box.shifted(x + box_offset, 0);
    picture.fill(color::black, box);
    picture.text({box.x + 1, box.y}, letter, font::Color::white_on_black);
}

bool perftime::on_button_press_event(GdkEventButton* event)
{
    // The left marker takes the start of the clicked step and the right one its end: with a snap
    // of 192, a click at tick 320 sets L to 192 or R to 384.
    const long tick = round_down(m_time.tick_at(position_of(event).x), m_snap_ticks);
    if (event->button == c_left_button)
        m_perform.set_left_tick(tick);
    else if (event->button == c_right_button)
        m_perform.set_right_tick(tick + m_snap_ticks);
    redraw();
    return true;
}
