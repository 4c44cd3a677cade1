/*
 * Builds the main window and keeps its controls, grid and beat indicator in step with the engine.
 * A periodic timer passes the current tick to the indicator and the grid, then copies tempo and
 * screen set from the engine into the two adjustments. A change made by the user takes the
 * opposite way, from an adjustment through its callback into the engine. The set adjustment, not
 * the engine, decides which set and name are on the screen.
 */
#include "ui/main_window/mainwnd.hpp"

#include "base/globals.hpp"
#include "ui/common/icons.hpp"
#include "ui/common/labels.hpp"

#include <gtkmm/menubar.h>

namespace {

constexpr int c_margin = 10;
constexpr int c_spacing = 2;
// Gives about 40 refreshes a second.
constexpr unsigned c_timer_ms = 25;

}  // namespace

mainwnd::mainwnd(perform& engine)
    : m_perform(engine), m_bpm_adjustment(engine.get_bpm(), c_min_bpm, c_max_bpm),
      m_notepad_entry([this](const std::string& name) { edit_callback_notepad(name); })
{
    set_window_title_filename(global_filename);
    m_bpm_adjustment.signal_value_changed().connect([this] { adj_callback_bpm(); });
    m_set_adjustment.signal_value_changed().connect([this] { adj_callback_ss(); });

    Gtk::VBox& body = stack(0, {row(0, {icon(zindo_xpm)}, {m_beat_indicator}),
                                {m_grid, Gtk::PACK_EXPAND_WIDGET, c_margin},
                                transport_row()});
    // The margin belongs to the body alone, so the menu bar above it still reaches the window's
    // edges.
    body.set_border_width(c_margin);
    add(stack(0, {menu_bar(), stretched(body)}));

    add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK);
    m_grid.grab_focus();  // Were it the name entry's, the keys would type instead of playing.
    // The set adjustment has not changed yet and so has sent no signal; without this call the name
    // entry would stay unfilled.
    show_screenset();
    show_all();

    // Started last, so that the first callback finds the whole window built.
    m_timer.start(c_timer_ms, [this] { timer_callback(); });
}

Gtk::Widget& mainwnd::menu_bar()
{
    auto& bar = managed<Gtk::MenuBar>();
    menu_builder file = menu_builder{bar}.submenu("File");
    file.item("New", [this] { file_new_dialog(); });
    file.separator();
    file.item("Open...", [this] { file_open_dialog(); });
    file.item("Import...", [this] { file_import_dialog(); });
    file.separator();
    file.item("Save", [this] { file_save_dialog(); });
    file.item("Save As...", [this] { file_saveas_dialog(); });
    file.separator();
    file.item("Options...", [this] { options_dialog(); });
    file.separator();
    file.item("Exit", [this] { file_exit_dialog(); });

    menu_builder{bar}.submenu("Help").item("About", [this] { about_dialog(); });
    return bar;
}

Gtk::Widget& mainwnd::transport_row()
{
    return row(c_spacing,
               {
                   icon_button(stop_xpm, nullptr, [this] { stop_playing(); }),
                   icon_button(play2_xpm, nullptr, [this] { start_playing(); }),
                   padded_label("  bpm "),
                   stepper(m_bpm_adjustment, false),
                   stretched(m_notepad_entry),
               },
               {
                   padded_label("  set "),
                   stepper(m_set_adjustment, true),
                   padded(icon_button(perfedit_xpm, nullptr, [this] { open_performance_edit(); })),
               });
}

void mainwnd::timer_callback()
{
    watch_held_keys();
    // Read once, so that the indicator and the play markers show the same moment.
    const long tick = m_perform.m_current_tick;
    m_beat_indicator.idle_progress(tick);
    m_grid.update_markers(tick);
    follow_engine();
}

/// Brings the controls in line with a tempo or screen set that was changed from elsewhere.
void mainwnd::follow_engine()
{
    // Handing the values back could undo a step that MIDI control has made since they were read.
    m_following = true;
    // GTK emits the change signal inside set_value, while the flag is still up, and emits none for
    // an equal value. A timer tick with nothing new therefore causes no redraw here.
    m_bpm_adjustment.set_value(m_perform.get_bpm());
    m_set_adjustment.set_value(m_perform.get_screenset());
    m_following = false;
}

void mainwnd::adj_callback_bpm()
{
    if (!m_following)
        m_perform.set_bpm(static_cast<int>(position_of(m_bpm_adjustment)));
}

void mainwnd::adj_callback_ss()
{
    if (!m_following)
        m_perform.set_screenset(static_cast<int>(position_of(m_set_adjustment)));
    // Runs while following too: the flag holds back only the write to the engine, and the grid and
    // name must still move to the new set.
    show_screenset();
}

/// Names the set that is on the screen; MIDI control may already have moved the engine on.
void mainwnd::edit_callback_notepad(const std::string& name)
{
    m_perform.set_screen_set_notepad(static_cast<int>(position_of(m_set_adjustment)), name);
}

void mainwnd::show_screenset()
{
    const auto set = static_cast<int>(position_of(m_set_adjustment));
    // This also sets the engine's offset, so MIDI control switches the patterns of the set being
    // shown.
    m_grid.set_screenset(set);
    m_notepad_entry.show_name(m_perform.get_screen_set_notepad(set));
}

void mainwnd::stop_playing()
{
    m_perform.stop();
    m_grid.update_sequences_on_window();
}

void mainwnd::open_performance_edit()
{
    // Called at each opening, before the editor's widgets are shown.
    m_song_editor.init_before_show();
    m_song_editor.show_all();
}

void mainwnd::set_window_title_filename(const std::string& file_name)
{
    set_title(display_text("zindo-" ZINDO_VERSION "  " + file_name));
}
