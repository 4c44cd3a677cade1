#pragma once

#include "ui/common/canvas.hpp"
#include "ui/slot_menu/seqmenu.hpp"

constexpr int c_slot_width = 90;
constexpr int c_slot_height = 60;
constexpr int c_slot_gap = 2;

/// The pattern grid: the slots of one screen set. A left click switches a pattern, a left drag
/// moves it and a right click opens its slot's menu.
class mainwid : public canvas, private seqmenu {
public:
    explicit mainwid(perform& engine);

    /// Shows a screen set, which MIDI control then switches.
    void set_screenset(int set);
    /// Draws all the shown slots afresh.
    void update_sequences_on_window() { redraw(); }
    /// Redraws the slots that have changed, and moves the play markers to `tick`.
    void update_markers(long tick);

private:
    /// A pattern that has been lifted out of its slot.
    struct lifted {
        int from;
        std::unique_ptr<sequence> pattern;
    };

    using canvas::redraw;
    void redraw(int slot) override;
    void paint(painter& picture) override;
    void paint_marks(painter& window) override;
    void draw_sequence_on_pixmap(painter& picture, int slot);
    void draw_marker_on_sequence(int slot, long tick);
    int first_slot() const { return m_screenset * c_slots_per_set; }
    /// -1 in the gaps and outside the grid.
    int seq_from_xy(point at) const;
    void lift(int slot);
    void drop(int slot);
    void cancel_drag();

    void on_realize() override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;

    int m_screenset = 0;
    /// Per position in the grid, where its play marker was last drawn.
    std::array<rect, c_slots_per_set> m_markers{};
    /// The markers that are known to be on the screen. While they stand still they cost nothing.
    std::bitset<c_slots_per_set> m_marker_shown;
    /// The slot on which the left button went down, for as long as it is held.
    std::optional<int> m_pressed_slot;
    std::optional<lifted> m_drag;
};
