#pragma once

#include "ui/common/controls.hpp"
#include "ui/common/keyboard.hpp"
#include "ui/main_window/maintime.hpp"
#include "ui/main_window/mainwid.hpp"
#include "ui/main_window/options.hpp"
#include "ui/song_editor/perfedit.hpp"

/// The main window. It shows itself, and every other window goes with it.
class mainwnd : public Gtk::Window {
public:
    explicit mainwnd(perform& engine);

private:
    // Layout, timer and transport: mainwnd.cpp
    Gtk::Widget& menu_bar();
    Gtk::Widget& transport_row();
    void timer_callback();
    void follow_engine();
    void show_screenset();
    void start_playing() { m_perform.start(false); }
    void stop_playing();
    void open_performance_edit();
    void adj_callback_bpm();
    void adj_callback_ss();
    void edit_callback_notepad(const std::string& name);
    void set_window_title_filename(const std::string& file_name);

    // The File and Help menus: mainwnd_files.cpp
    void file_new_dialog();
    void file_open_dialog();
    void file_import_dialog();
    void file_save_dialog();
    void file_saveas_dialog();
    void options_dialog();
    void file_exit_dialog();
    void about_dialog();
    bool confirm(const char* question);
    void report_error(const char* message);
    void write_song(const std::string& file_name);
    void adopt_filename(const std::string& file_name);
    void show_new_song();
    bool on_delete_event(GdkEventAny* event) override;

    // The keyboard as a controller: mainwnd_keys.cpp
    int control_bits_of(long key) const;
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_key_release_event(GdkEventKey* event) override;
    void let_go(int bits);
    void forget_snapshot();
    void watch_held_keys();

    perform& m_perform;
    bool m_quit_confirmed = false;
    /// The adjustments are being set from the engine, and have nothing to tell it in return.
    bool m_following = false;
    /// The control status bits that each key still holds, by its hardware code.
    std::map<unsigned, int> m_held_keys;
    /// At the last look at the held keys.
    bool m_had_keyboard = false;
    /// Leaving by Alt+Tab takes a snapshot, which coming back the same way must not restore.
    departure_watch m_departure{*this, [this] { forget_snapshot(); }};

    Gtk::Adjustment m_bpm_adjustment;
    Gtk::Adjustment m_set_adjustment{0, 0, c_screen_sets - 1};
    mainwid m_grid{m_perform};
    maintime m_beat_indicator;
    name_entry m_notepad_entry;
    perfedit m_song_editor{m_perform};
    std::unique_ptr<options> m_options;
    periodic_timer m_timer;
};
