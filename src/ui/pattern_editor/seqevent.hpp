#pragma once

#include "ui/pattern_editor/edit_canvas.hpp"

/// The event strip: one row in which events of one kind are placed, selected and moved.
class seqevent : public edit_canvas {
public:
    seqevent(sequence& pattern, Gtk::Adjustment& hadjust);

    void set_data_type(event_kind kind);

private:
    void paint(painter& picture) override;

    long scroll_y() const override { return 0; }
    long snap_y(long window_y) const override;
    int note_at(long /*y*/) const override { return 0; }
    tick_span reach(long x, aim purpose) const override;
    int select(tick_span ticks, int note_h, int note_l, sequence::select_action_e action) override;
    void paint_event(long tick, int note) override;
    grip grip_at(point /*at*/) const override { return grip::move; }
    rect rows_of(const event_box& events) const override;
    Gdk::CursorType resting_pointer(point at) const override;

    event_kind m_kind;
};
