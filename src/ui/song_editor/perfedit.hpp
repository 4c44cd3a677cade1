#pragma once

#include "ui/common/controls.hpp"
#include "ui/song_editor/perfnames.hpp"
#include "ui/song_editor/perfroll.hpp"
#include "ui/song_editor/perftime.hpp"

#include <gtkmm/window.h>

/// The song editor window. Closing it only hides it, with its settings kept.
class perfedit : public Gtk::Window {
public:
    explicit perfedit(perform& engine);

    void init_before_show() { m_roll.init_before_show(); }

private:
    Gtk::Widget& button_bar();
    Gtk::Widget& grow_button();

    // The editor's own grid; no pattern and no playback depends on it.
    void set_snap(int divisor);
    void set_bpm(int beats);
    void set_bw(int width);
    void set_guides();

    void start_playing() { m_perform.start(true); }
    void stop_playing() { m_perform.stop(); }
    void set_looped(bool looped) { m_perform.m_looping = looped; }
    void undo();
    void collapse();
    void expand();
    void copy();
    void timeout();
    void on_realize() override;

    perform& m_perform;
    /// The snap is this fraction of a measure.
    int m_snap = 8;
    int m_bpm = 4;
    int m_bw = 4;

    /// In rows.
    Gtk::Adjustment m_vadjust{0, 0, 1, 1, 1, 1};
    /// In scroll units.
    Gtk::Adjustment m_hadjust{0, 0, 1, 1, 1, 1};
    perfnames m_names{m_perform, m_vadjust};
    perfroll m_roll{m_perform, m_hadjust, m_vadjust};
    perftime m_ruler{m_perform, m_hadjust};

    signature_controls m_signature;
    readout m_snap_entry;
    popup m_snap_menu;
    periodic_timer m_timer;
};
