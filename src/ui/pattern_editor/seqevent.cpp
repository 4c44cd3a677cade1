/*
 * Draws the event strip and tells the shared editing code in edit_canvas how pointer positions map
 * to events. Everything here is limited to one row, so the vertical arguments of the overrides are
 * ignored. The kind set by set_data_type decides what is painted, selected and added.
 */
#include "ui/pattern_editor/seqevent.hpp"

#include "ui/common/pattern_reader.hpp"

#include <algorithm>

namespace {

constexpr int c_strip_height = 16;
// From the x of an event's tick.
constexpr rect c_event_box{0, 3, 5, 10};
constexpr rect c_event_face{1, 4, 2, 7};

constexpr unsigned char c_middle_value = 64;

}  // namespace

seqevent::seqevent(sequence& pattern, Gtk::Adjustment& hadjust)
    : edit_canvas(pattern, hadjust, {}, c_event_box.height, c_event_box.width)
{
    set_size_request(10, c_strip_height);
}

void seqevent::set_data_type(event_kind kind)
{
    m_kind = kind;
    redraw();
}

void seqevent::paint(painter& picture)
{
    picture.fill(color::white, whole());
    draw_time_grid(picture, color::grey, [](long /*tick*/) { return color::grey; });
    picture.outline(color::black, {-1, 0, width() + 1, height() - 1});

    // Only the next event is compared, so of a run of events falling on the same x just the last
    // is drawn, and its selection colour is the one seen.
    const auto events = events_in(m_seq, visible_ticks(), m_kind.status, m_kind.cc);
    for (auto e = events.begin(); e != events.end(); ++e) {
        const long x = x_of(e->get_timestamp());
        const bool covered = e + 1 != events.end() && x_of(e[1].get_timestamp()) == x;
        if (covered)
            continue;
        picture.fill(color::black, c_event_box.shifted(x, 0));
        picture.fill(e->is_selected() ? color::orange : color::white, c_event_face.shifted(x, 0));
    }
}

long seqevent::snap_y(long /*window_y*/) const
{
    // Every height maps to the top of the box, so a drag can't leave the row.
    return c_event_box.y;
}

tick_span seqevent::reach(long x, aim purpose) const
{
    // An event's box lies to the right of its tick, so a pointer on the box reaches back to it.
    const long first = purpose == aim::pick ? x - c_event_box.width : snap_x(x);
    // With a zoom of 2, picking at x 20 covers pixels 15 to 20, which is ticks 30 up to 42. A drop
    // covers just the one snapped pixel. Near the left edge the start would turn negative and is
    // held at 0.
    const long last = (purpose == aim::drop ? snap_x(x) : x) + 1;
    return {std::max(zoom() * first, 0L), zoom() * last};
}

int seqevent::select(tick_span ticks, int /*note_h*/, int /*note_l*/,
                     sequence::select_action_e action)
{
    // Passing the kind on keeps events that the strip doesn't show out of the selection.
    return m_seq.select_events(ticks.start, ticks.end, m_kind.status, m_kind.cc, action);
}

void seqevent::paint_event(long tick, int /*note*/)
{
    // Channel pressure carries its value in the first data byte, so the middle value goes there.
    // For a control change that byte is the controller number, and the value is in the second.
    const unsigned char d1 = m_kind.status == c_channel_pressure ? c_middle_value : m_kind.cc;
    m_seq.add_event(tick, m_kind.status, d1, c_middle_value, true);
}

rect seqevent::rows_of(const event_box& /*events*/) const
{
    return c_event_box;
}

Gdk::CursorType seqevent::resting_pointer(point at) const
{
    const long tick = zoom() * at.x;
    const bool on_event =
        m_seq.intersectEvents(std::max(tick, 0L), tick + zoom() * c_event_box.width).has_value();
    return on_event ? Gdk::CENTER_PTR : Gdk::PENCIL;
}
