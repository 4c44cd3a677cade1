#pragma once

#include "engine/perform.hpp"
#include "ui/pattern_editor/edit_canvas.hpp"
#include "ui/pattern_editor/seqkeys.hpp"

/// The piano roll: a pattern's notes, pitch against time. It sets the ranges of both scrollbars.
class seqroll : public edit_canvas {
public:
    seqroll(perform& engine, sequence& pattern, seqkeys& keys, Gtk::Adjustment& hadjust,
            Gtk::Adjustment& vadjust);

    /// Of painted notes, in ticks.
    void set_note_length(int ticks) { m_note_length = ticks; }
    // The rows outside the scale are shaded.
    void set_key(int key);
    void set_scale(c_music_scales scale);
    /// The slot whose notes show in grey behind the pattern's own, if any.
    void set_background_sequence(std::optional<int> slot);

    void reset() override;
    /// Moves the play line to where the pattern is playing.
    void draw_progress_on_window();

private:
    // Drawing: seqroll.cpp
    void update_sizes();
    void paint(painter& picture) override;
    void paint_marks(painter& window) override;
    void draw_rows(painter& picture);
    void draw_events_on(painter& picture, sequence& pattern, bool as_background);
    void on_size_allocate(Gtk::Allocation& allocation) override;

    // Mouse and keys: seqroll_input.cpp
    long scroll_y() const override;
    long snap_y(long window_y) const override;
    int note_at(long y) const override;
    tick_span reach(long x, aim purpose) const override;
    int select(tick_span ticks, int note_h, int note_l, sequence::select_action_e action) override;
    void paint_event(long tick, int note) override;
    grip grip_at(point at) const override;
    rect rows_of(const event_box& events) const override;
    Gdk::CursorType resting_pointer(point at) const override;

    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;

    perform& m_perform;
    seqkeys& m_seqkeys;
    Gtk::Adjustment& m_vadjust;
    int m_note_length = c_ticks_per_sixteenth;
    int m_key = 0;
    c_music_scales m_scale = c_scale_off;
    std::optional<int> m_background_slot;
    long m_progress_x = 0;
};
