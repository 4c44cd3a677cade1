#pragma once

#include "ui/pattern_editor/time_canvas.hpp"

/// The mouse gestures and edit keys that the piano roll and the event strip share: paint, select,
/// move, grow, drag-copy, paste and delete. The two differ in what a point hits and holds.
///
/// Points are virtual, and their y is the top of their row.
class edit_canvas : public time_canvas {
public:
    /// In ticks.
    void set_snap(int snap);
    /// Arms a paste: the clipboard's box follows the pointer, and the next press drops it.
    void start_paste();

protected:
    /// Why the events at the pointer are looked for; the reach may differ.
    enum class aim { pick, paint, erase, drop };
    /// What dragging a selected event from some point does.
    enum class grip { none, move, grow };

    /// `move_margin` widens the box of a selection that is being moved.
    edit_canvas(sequence& pattern, Gtk::Adjustment& hadjust, Gdk::EventMask events, long row_height,
                long move_margin);

    virtual long scroll_y() const = 0;
    virtual long snap_y(long window_y) const = 0;
    virtual int note_at(long y) const = 0;
    virtual tick_span reach(long x, aim purpose) const = 0;
    virtual int select(tick_span ticks, int note_h, int note_l,
                       sequence::select_action_e action) = 0;
    virtual void paint_event(long tick, int note) = 0;
    virtual grip grip_at(point at) const = 0;
    /// The rows of a box of events: its y and height.
    virtual rect rows_of(const event_box& events) const = 0;
    /// The pointer's shape while nothing is being dragged.
    virtual Gdk::CursorType resting_pointer(point at) const = 0;

    long snap() const { return m_snap; }
    long snap_x(long x) const;
    bool is_painting() const { return m_gesture == gesture::painting; }
    void cancel_paste();

    void paint_marks(painter& window) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_key_press_event(GdkEventKey* event) override;

private:
    enum class gesture {
        none,
        painting,
        selecting,
        move_armed,  ///< Becomes `moving` with the first motion; without one it was a click.
        moving,
        growing,
        copy_armed,  ///< Becomes `copying` in the same way.
        copying,
        pasting,  ///< No button is held.
    };

    point virtual_point(point in_window) const;
    bool hit(point at, aim purpose, sequence::select_action_e action);
    rect convert_tn_box_to_rect(const event_box& events) const;
    std::optional<rect> gesture_box() const;

    void press_left(bool control, bool shift);
    void press_right(bool control);
    void start_painting();
    void start_move();
    void finish_gesture(const GdkEventButton* release);
    void toggle_band();
    void paste_at(long tick, int note);
    void delete_selected();
    void edited();
    void track(point at);
    void updateMousePtr();
    void draw_selection_on_window();

    long m_row_height;
    long m_move_margin;
    long m_snap = c_ticks_per_sixteenth;

    gesture m_gesture = gesture::none;
    /// The press selected the event under it, so the release must not unselect it again.
    bool m_just_selected = false;
    point m_drop;
    point m_current;
    /// The box of the events being moved, grown or pasted, as it was at the press.
    rect m_selected;
    /// How far the moved selection's left edge lay past the snap grid, in pixels.
    long m_move_snap_offset = 0;
    /// The pixels of the box last drawn on the window.
    rect m_old;
};
