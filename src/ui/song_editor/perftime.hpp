#pragma once

#include "engine/perform.hpp"
#include "ui/common/canvas.hpp"
#include "ui/song_editor/song_geometry.hpp"

/// The song's ruler: numbered measures and the two markers, set by the left and the right button.
class perftime : public canvas {
public:
    perftime(perform& engine, Gtk::Adjustment& hadjust);

    /// In ticks.
    void set_guides(long snap, long measure);

private:
    void paint(painter& picture) override;
    void draw_marker(painter& picture, long tick, long box_offset, const char* letter);
    bool on_button_press_event(GdkEventButton* event) override;

    perform& m_perform;
    song_time_axis m_time;
    long m_snap_ticks = c_ticks_per_quarter;
    long m_measure_ticks = c_ticks_per_whole;
};
