#pragma once

#include "ui/common/controls.hpp"
#include "ui/pattern_editor/note_rows.hpp"
#include "ui/pattern_editor/seqdata.hpp"
#include "ui/pattern_editor/seqevent.hpp"
#include "ui/pattern_editor/seqroll.hpp"
#include "ui/pattern_editor/seqtime.hpp"

#include <gtkmm/window.h>

/// The pattern editor window. It shows itself, and the pattern stays valid for as long as it lives,
/// even if its slot is cleared.
class seqedit : public Gtk::Window {
public:
    /// When the musician closes the window, `closed` is called to destroy it.
    seqedit(sequence& pattern, perform& engine, std::function<void(seqedit&)> closed);

    // These six are remembered for the editors opened later.
    void set_zoom(int zoom);
    void set_snap(int ticks);
    void set_note_length(int ticks);
    void set_key(int key);
    void set_scale(c_music_scales scale);
    /// -1 or an empty slot for none.
    void set_background_sequence(int slot);

    void set_midi_channel(int channel);
    void set_midi_bus(int bus);
    void set_measures(long bars);
    // The number of bars survives a change of time signature.
    void set_bpm(int beats);
    void set_bw(int width);
    void set_data_type(event_kind kind);

private:
    enum class tool {
        select_all_notes,
        select_all_events,
        invert_notes,
        invert_events,
        quantize_notes,
        quantize_events,
        tighten_notes,
        tighten_events,
        transpose,
        transpose_in_scale,
    };

    /// Holds the pattern open for editing. As the window's first member it lets go last, when no
    /// canvas can touch the pattern any more.
    class editing_claim {
    public:
        editing_claim(sequence& pattern, perform& engine);
        editing_claim(const editing_claim&) = delete;
        editing_claim& operator=(const editing_claim&) = delete;
        ~editing_claim();

    private:
        sequence& m_seq;
        perform& m_perform;
    };

    // Layout, settings and timer: seqedit.cpp
    Gtk::Widget& pattern_row();
    Gtk::Widget& tool_row();
    Gtk::Widget& bottom_row();
    Gtk::Widget& canvas_table();
    Gtk::Button& menu_button(xpm_data picture, const char* tooltip,
                             void (seqedit::*fill)(menu_builder));
    void popup_menu(void (seqedit::*fill)(menu_builder));
    void apply_settings();
    long bars() const;
    long length_of(long bars) const;
    void apply_length(long length);
    void show_length();
    void show_routing();
    void change_signature(long beats, long width);
    std::string controller_label(int controller) const;
    std::string slot_label(int slot) const;
    std::array<time_canvas*, 4> time_canvases();
    void redraw_canvases();
    void undo_callback();
    void name_change_callback(const std::string& name) { m_seq.set_name(name); }
    void play_change_callback(bool playing) { m_seq.set_playing(playing); }
    void record_change_callback(bool recording);
    void thru_change_callback(bool thru);
    void timeout();
    bool on_delete_event(GdkEventAny* event) override;

    // Menus and tools: seqedit_menus.cpp
    void fill_zoom_menu(menu_builder menu);
    void fill_snap_menu(menu_builder menu);
    void fill_note_length_menu(menu_builder menu);
    void fill_key_menu(menu_builder menu);
    void fill_scale_menu(menu_builder menu);
    void fill_length_menu(menu_builder menu);
    void fill_event_menu(menu_builder menu);
    void fill_sequence_menu(menu_builder menu);
    void fill_midich_menu(menu_builder menu);
    void fill_midibus_menu(menu_builder menu);
    void fill_tool_menu(menu_builder menu);
    void fill_pitch_menu(menu_builder menu);
    void do_action(tool action, int steps = 0);

    inline static int m_initial_zoom = 2;
    inline static int m_initial_snap = c_ticks_per_sixteenth;
    inline static int m_initial_note_length = c_ticks_per_sixteenth;
    inline static int m_initial_sequence = -1;
    inline static int m_initial_key = 0;
    inline static c_music_scales m_initial_scale = c_scale_off;

    editing_claim m_claim;
    sequence& m_seq;
    perform& m_perform;
    std::function<void(seqedit&)> m_closed;

    int m_snap = 0;
    c_music_scales m_scale = c_scale_off;
    event_kind m_data_kind;

    /// In rows. The view opens on the octaves around middle C.
    Gtk::Adjustment m_vadjust{55, 0, c_note_rows, 1, 1, 1};
    /// In ticks.
    Gtk::Adjustment m_hadjust{0, 0, 1, 1, 1, 1};
    seqkeys m_seqkeys{m_seq, m_vadjust};
    seqtime m_seqtime{m_seq, m_hadjust};
    seqdata m_seqdata{m_seq, m_hadjust};
    seqevent m_seqevent{m_seq, m_hadjust};
    seqroll m_seqroll{m_perform, m_seq, m_seqkeys, m_hadjust, m_vadjust};

    name_entry m_entry_name;
    signature_controls m_signature;
    readout m_entry_length{2};
    readout m_entry_bus{23};
    readout m_entry_channel{2};
    readout m_entry_snap{5};
    readout m_entry_note_length{5};
    readout m_entry_zoom{4};
    readout m_entry_key{5};
    readout m_entry_scale{5};
    readout m_entry_background{14};
    readout m_entry_data_type;

    popup m_menu;
    periodic_timer m_timer;
};
