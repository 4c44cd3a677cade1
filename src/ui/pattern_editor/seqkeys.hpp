#pragma once

#include "engine/sequence.hpp"
#include "ui/common/canvas.hpp"

/// The keyboard beside the piano roll. It sounds the key under the left button on the pattern's
/// bus and channel, and highlights the key of the pointer's row.
class seqkeys : public canvas {
public:
    seqkeys(sequence& pattern, Gtk::Adjustment& vadjust);
    ~seqkeys() override;

    /// The pitch class whose rows carry a label.
    void set_key(int key);
    void set_hint_key(int note);
    void set_hint_state(bool shown);

private:
    void paint(painter& picture) override;
    void paint_marks(painter& window) override;
    void draw_key(painter& picture, int note);
    rect key_box(int note) const;
    /// Nothing below the lowest key and above the highest.
    std::optional<int> convert_y(long window_y) const;
    void sound(std::optional<int> note);
    void stop_keying();

    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;

    sequence& m_seq;
    Gtk::Adjustment& m_vadjust;
    int m_key = 0;
    bool m_hint_state = false;
    int m_hint_key = -1;
    /// The left button is held.
    bool m_keying = false;
    std::optional<int> m_keying_note;
};
