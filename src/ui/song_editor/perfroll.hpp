#pragma once

#include "engine/perform.hpp"
#include "ui/common/canvas.hpp"
#include "ui/song_editor/song_geometry.hpp"

/// The arrangement: every slot's triggers along song time. It sets the ranges of both scrollbars.
class perfroll : public canvas {
public:
    perfroll(perform& engine, Gtk::Adjustment& hadjust, Gtk::Adjustment& vadjust);

    /// In ticks.
    void set_guides(long snap, long measure, long beat);
    /// Makes room for the song as it is now, and plenty after it.
    void init_before_show();
    void increment_size();

    void redraw_dirty_sequences();
    /// Moves the play line to the current tick.
    void draw_progress();

private:
    /// What the pointer is dragging, in the row and from the tick of the press.
    struct drag {
        /// Without a part it stretches the trigger that the press has added.
        std::optional<sequence::trigger_part> part;
        /// From the edge that is being dragged to the press.
        long offset = 0;
    };

    // Drawing: perfroll.cpp
    void update_sizes();
    void paint(painter& picture) override;
    void paint_marks(painter& window) override;
    void fill_background_pixmap(painter& tile) const;
    void draw_row(painter& picture, int slot);
    void draw_sequence_on(painter& picture, sequence& pattern, long y);
    void draw_passes(painter& picture, const trigger& placed, rect box, long length,
                     const std::vector<dash>& notes);
    void redraw_row(int slot);
    long column_of(long tick) const;
    void on_size_allocate(Gtk::Allocation& allocation) override;

    // Mouse and keys: perfroll_input.cpp
    void press_left(sequence& pattern, long y);
    void drag_to(sequence& pattern, long tick);
    Gdk::CursorType pointer_at(point at) const;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;

    perform& m_perform;
    Gtk::Adjustment& m_hadjust;
    song_time_axis m_time;
    song_rows m_rows;

    long m_snap_ticks = c_ticks_per_quarter;
    long m_measure_ticks = c_ticks_per_whole;
    long m_beat_ticks = c_ticks_per_quarter;
    /// How far the view scrolls, in ticks.
    long m_roll_length = 0;
    /// The grid of one row, as wide as the canvas.
    Glib::RefPtr<Gdk::Pixmap> m_background;
    long m_progress_tick = 0;

    // Of the last press. The edit keys act on this row.
    int m_drop_row = 0;
    long m_drop_tick = 0;
    std::optional<drag> m_drag;
};
