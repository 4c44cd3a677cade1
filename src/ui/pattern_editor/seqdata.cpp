/*
 * Draws the values of one event kind as bars with numbers, and edits them with a dragged line or
 * the wheel. A press records an undo state and the start of the line; each motion and the release
 * then write the line's values to the pattern through drag_to. The kind given to set_data_type
 * decides which events are drawn and changed.
 */
#include "ui/pattern_editor/seqdata.hpp"

#include "base/text.hpp"
#include "ui/common/font_sheets.hpp"
#include "ui/common/pattern_reader.hpp"

#include <algorithm>

namespace {

// One pixel row per value, which value_at relies on: the top row is the highest value and each row
// down is one less.
constexpr int c_lane_height = c_midi_values;
constexpr int c_bar_width = 2;
/// From the foot of a value's bar.
constexpr rect c_number{3, 103, c_glyph_width, 30};
constexpr int c_digit_pitch = 8;

// Value n occupies the column that starts at n times the number's width. The text is padded to
// three characters, so the units of each value stand at the same height.
void draw_numbers(painter& image)
{
    image.fill(color::white, {0, 0, c_midi_values * c_number.width, c_number.height});
    for (int value = 0; value < c_midi_values; ++value) {
        point at{value * c_number.width, 0};
        for (const char digit : formatted("%3d", value)) {
            image.text(at, {digit});
            at.y += c_digit_pitch;
        }
    }
}

int value_at(long y)
{
    return static_cast<int>(c_max_midi_value - y);
}

}  // namespace

seqdata::seqdata(sequence& pattern, Gtk::Adjustment& hadjust)
    : time_canvas(pattern, hadjust, c_pointer_events | Gdk::SCROLL_MASK)
{
    set_can_focus();
    set_size_request(10, c_lane_height);
}

void seqdata::set_data_type(event_kind kind)
{
    m_kind = kind;
    redraw();
}

void seqdata::paint(painter& picture)
{
    // Rendered at the first paint and kept, so that later paints only copy columns out of it.
    if (!m_numbers)
        m_numbers = make_image(c_midi_values * c_number.width, c_number.height, draw_numbers);
    picture.fill(color::white, whole());

    // Of the events in one pixel column, only the tallest bar and the last number would show.
    const auto events = events_in(m_seq, visible_ticks(), m_kind.status, m_kind.cc);
    for (auto e = events.begin(); e != events.end();) {
        const long x = x_of(e->get_timestamp());
        int tallest = 0;
        int last = 0;
        // Starts again at the event that x came from, so it runs at least once and moves the outer
        // loop on. Only neighbours are grouped, which relies on the events coming in time order.
        for (; e != events.end() && x_of(e->get_timestamp()) == x; ++e) {
            last = e->get_value();
            tallest = std::max(tallest, last);
        }
        picture.fill(color::black, {x, c_lane_height - tallest, c_bar_width, tallest});
        picture.copy(m_numbers, {last * c_number.width, 0, c_number.width, c_number.height},
                     {x + c_number.x, c_number.y});
    }
}

void seqdata::paint_marks(painter& window)
{
    if (m_dragging)
        window.line(color::black, {m_current.x - scroll_x(), m_current.y},
                    {m_drop.x - scroll_x(), m_drop.y});
}

/// Sets the values along the line from the press to the pointer.
void seqdata::drag_to(point in_window)
{
    m_current = virtual_point(in_window);
    // The line may be dragged either way, but the range must run from left to right. Whole points
    // are ordered by x, so each end keeps its own value.
    const auto [left, right] =
        std::minmax(m_drop, m_current, [](point a, point b) { return a.x < b.x; });
    m_seq.change_event_data_range(zoom() * left.x, zoom() * right.x, m_kind.status, m_kind.cc,
                                  value_at(left.y), value_at(right.y));
    redraw();
}

bool seqdata::on_button_press_event(GdkEventButton* event)
{
    if (!is_repeated_press(event)) {
        // One undo state covers the whole drag, as drag_to pushes none. Repeated presses are
        // ignored, or a double click would push another.
        m_seq.push_undo();
        m_drop = m_current = virtual_point(position_of(event));
        m_dragging = true;
    }
    return true;
}

bool seqdata::on_motion_notify_event(GdkEventMotion* event)
{
    if (m_dragging)
        drag_to(position_of(event));
    return true;
}

bool seqdata::on_button_release_event(GdkEventButton* event)
{
    // The last stretch up to the release is written too, and a click without motion still sends
    // its one-column range.
    if (m_dragging)
        drag_to(position_of(event));
    m_dragging = false;
    return true;
}

bool seqdata::on_scroll_event(GdkEventScroll* event)
{
    if (event->direction == GDK_SCROLL_UP)
        m_seq.increment_selected(m_kind.status, m_kind.cc);
    else if (event->direction == GDK_SCROLL_DOWN)
        m_seq.decrement_selected(m_kind.status, m_kind.cc);
    redraw();
    return true;
}
