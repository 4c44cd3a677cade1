#pragma once

#include "ui/common/canvas.hpp"
#include "ui/slot_menu/seqmenu.hpp"
#include "ui/song_editor/song_geometry.hpp"

/// The column that names the song editor's rows. A left click mutes a pattern, a right click opens
/// its slot's menu.
class perfnames : public canvas, private seqmenu {
public:
    perfnames(perform& engine, Gtk::Adjustment& vadjust);

    using canvas::redraw;
    void redraw_dirty_sequences();

private:
    void redraw(int slot) override;
    void paint(painter& picture) override;
    void draw_sequence(painter& picture, int slot);

    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;

    song_rows m_rows;
    /// The slot of the last press.
    int m_current_seq = 0;
};
