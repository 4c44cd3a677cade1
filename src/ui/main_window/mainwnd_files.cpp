/*
 * Carries out the File and Help menu commands and the closing of the window. The commands that
 * load or save songs go through midifile, and the name of the current song is kept in
 * global_filename, which a plain Save writes to. adopt_filename changes that name together with
 * the window title. After the engine's song has been cleared or read, show_new_song brings the
 * controls and the grid up to date.
 */
#include "ui/main_window/mainwnd.hpp"

#include "base/globals.hpp"
#include "files/midifile.hpp"

#include <gtkmm/fileselection.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/textview.h>

namespace {

constexpr const char* c_about = "zindo " ZINDO_VERSION " - Interactive Midi Sequencer\n"
                                "\n"
                                "Written by the zindo developers.\n"
                                "\n"
                                "The README that comes with the program gets you\n"
                                "started, and leads on to the manual.\n"
                                "\n"
                                "This program comes without any warranty.\n";
constexpr int c_about_width = 450;
constexpr int c_about_height = 400;
constexpr int c_about_border = 10;
constexpr int c_offset_spacing = 2;

constexpr const char* c_read_error = "Error reading file.";

/// Asks for a file's name; `extra` is a managed widget to show beside the dialog's buttons.
std::optional<std::string> choose_file(Gtk::Window& parent, const char* title,
                                       Gtk::Widget* extra = nullptr)
{
    Gtk::FileSelection dialog{title};
    dialog.set_transient_for(parent);
    if (extra != nullptr) {
        dialog.get_action_area()->pack_end(*extra, Gtk::PACK_SHRINK);
        extra->show_all();
    }
    // Cancelling or closing the dialog gives no name, and the callers then return without touching
    // the song.
    if (dialog.run() != Gtk::RESPONSE_OK)
        return std::nullopt;
    return dialog.get_filename();
}

}  // namespace

void mainwnd::file_new_dialog()
{
    if (!confirm("Clear Sequences ?"))
        return;
    m_perform.clear_all();
    show_new_song();
    // A Save straight after this writes to a file of that name.
    adopt_filename("untitled");
}

void mainwnd::file_open_dialog()
{
    const std::optional<std::string> name = choose_file(*this, "Open...");
    if (!name)
        return;
    if (!midifile{*name}.replace_song(&m_perform)) {
        // The current file name and the title stay as they were, so a later Save does not go to
        // the file that failed to load.
        report_error(c_read_error);
        return;
    }
    show_new_song();
    adopt_filename(*name);
}

void mainwnd::file_import_dialog()
{
    // Lives in this function because its value is read after the dialog, and the stepper in it,
    // are gone. Negative offsets are allowed, down to one less than the number of sets.
    Gtk::Adjustment offset{0, 1 - c_screen_sets, c_screen_sets - 1};
    Gtk::Widget& offset_control =
        row(c_offset_spacing, {padded_label("Screen Set Offset"), stepper(offset, true)});
    const std::optional<std::string> name = choose_file(*this, "Import...", &offset_control);
    if (!name)
        return;
    const bool complete = midifile{*name}.parse(&m_perform, static_cast<int>(position_of(offset)));
    // Done before the result is looked at, so that whatever an incomplete import did bring in is
    // shown.
    show_new_song();
    if (complete)
        adopt_filename(*name);
    else
        report_error(c_read_error);
}

void mainwnd::file_save_dialog()
{
    write_song(global_filename);
}

void mainwnd::file_saveas_dialog()
{
    if (const std::optional<std::string> name = choose_file(*this, "Save As...")) {
        write_song(*name);
        adopt_filename(*name);
    }
}

void mainwnd::options_dialog()
{
    // Held in a member because show_all returns at once; a local window would vanish with this
    // call. Opening the options again replaces the earlier window.
    m_options = std::make_unique<options>(*this, m_perform);
    m_options->show_all();
}

void mainwnd::file_exit_dialog()
{
    if (!confirm("Quit zindo ?"))
        return;
    // From here on a delete event no longer asks, but saves and lets the window close.
    m_quit_confirmed = true;
    Gtk::Main::quit();
}

bool mainwnd::on_delete_event(GdkEventAny* /*event*/)
{
    if (!m_quit_confirmed) {
        file_exit_dialog();
        // Tells GTK that the event is dealt with, which keeps it from destroying the window
        // whatever the answer was.
        return true;
    }
    // Goes to a fixed name in the working directory instead of to global_filename.
    midifile{"autosave.mid"}.write(&m_perform);
    stop_playing();
    return false;
}

void mainwnd::about_dialog()
{
    Gtk::Dialog dialog{"About", *this, true, true};
    dialog.set_size_request(c_about_width, c_about_height);
    dialog.add_button(" Ok ", Gtk::RESPONSE_OK);

    auto& text = managed<Gtk::TextView>();
    text.get_buffer()->set_text(c_about);
    text.set_editable(false);
    dialog.ensure_style();  // Applied any later, the theme would put its own border back.
    dialog.get_vbox()->set_border_width(c_about_border);
    dialog.get_vbox()->pack_start(text);
    dialog.show_all_children();
    dialog.run();
}

bool mainwnd::confirm(const char* question)
{
    Gtk::MessageDialog dialog{*this, question, false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_OK_CANCEL,
                              true};
    // Any other way out, such as closing the box, counts as a no.
    return dialog.run() == Gtk::RESPONSE_OK;
}

void mainwnd::report_error(const char* message)
{
    Gtk::MessageDialog{*this, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true}.run();
}

void mainwnd::write_song(const std::string& file_name)
{
    if (!midifile{file_name}.write(&m_perform))
        report_error("Error writing file.");
}

void mainwnd::adopt_filename(const std::string& file_name)
{
    global_filename = file_name;
    set_window_title_filename(file_name);
}

/// The slots, the screen-set names and the tempo may all have changed.
void mainwnd::show_new_song()
{
    // Must come first, since show_screenset reads the set from the adjustment that this updates.
    // The second call is needed as well: if the new song leaves the set number unchanged, no
    // signal is sent and the old slots would stay on the screen.
    follow_engine();
    show_screenset();
}
