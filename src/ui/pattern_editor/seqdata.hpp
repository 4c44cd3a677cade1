#pragma once

#include "ui/pattern_editor/time_canvas.hpp"

/// The value lane: the values of one kind of event as bars, set by dragging a line across them.
class seqdata : public time_canvas {
public:
    seqdata(sequence& pattern, Gtk::Adjustment& hadjust);

    void set_data_type(event_kind kind);

private:
    void paint(painter& picture) override;
    void paint_marks(painter& window) override;
    point virtual_point(point in_window) const { return {in_window.x + scroll_x(), in_window.y}; }
    void drag_to(point in_window);

    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;

    event_kind m_kind;
    /// Every value's digits, one under the other, side by side.
    Glib::RefPtr<Gdk::Pixmap> m_numbers;
    bool m_dragging = false;
    // The ends of the line; x is virtual.
    point m_drop;
    point m_current;
};
