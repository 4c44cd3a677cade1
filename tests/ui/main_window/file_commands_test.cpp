/*
 * Runs the commands of the File and Help menus through the real widgets and checks the song, the
 * window title, the MIDI output and the files on disk. The fixture sets up two songs with
 * different notes, tempo and name, one saved and one playing, so a test can tell which of them it
 * is looking at. A command blocks while its dialog is open, so a timer answers the dialogs from a
 * list, in order, and a missing or surplus dialog fails the test.
 */
#include "files/midifile.hpp"
#include "main_window_test.hpp"

#include <gtk/gtk.h>
#include <gtkmm/fileselection.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/textview.h>

namespace {

using testing::EndsWith;
using answer = std::function<void(Gtk::Dialog&)>;

void press_button(Gtk::Dialog& dialog, Gtk::ResponseType response)
{
    // The toolkit's buttons ignore a pointer that was already there when they appeared.
    ui_rig::move(dialog, {0, 0});
    ui_rig::click(*dialog.get_widget_for_response(response));
}

answer message(const std::string& text, Gtk::ResponseType response = Gtk::RESPONSE_OK)
{
    return [=](Gtk::Dialog& dialog) {
        EXPECT_EQ(dynamic_cast<Gtk::MessageDialog&>(dialog).property_text().get_value(), text);
        press_button(dialog, response);
    };
}

answer file(const std::string& name, Gtk::ResponseType response = Gtk::RESPONSE_OK)
{
    return [=](Gtk::Dialog& dialog) {
        dynamic_cast<Gtk::FileSelection&>(dialog).get_selection_entry()->set_text(name);
        press_button(dialog, response);
    };
}

answer file_with_offset(const std::string& name, int turns)
{
    return [=](Gtk::Dialog& dialog) {
        // Two turns shift by two screen sets of 32 slots, so a pattern from slot 3 arrives in 3 +
        // 64 = 67.
        ui_rig::wheel(ui_rig::find<Gtk::SpinButton>(dialog), {5, 5}, turns);
        file(name)(dialog);
    };
}

/// The song "other.mid" is on disk, and an unsaved one is playing.
struct FileCommands : main_window_test {
    // The order matters: the saved song is written and cleared before the second one is built, and
    // tempo and name are then set anew so that the two songs differ.
    FileCommands()
    {
        pattern(0, "70@0-96");
        pattern(3, "73@0-96");
        engine->set_bpm(90);
        engine->set_screen_set_notepad(0, "Other");
        midifile{"other.mid"}.write(engine.get());
        engine->clear_all();

        pattern(0, "60@0-96").set_playing(true);
        pattern(1);
        engine->set_bpm(140);
        set_name.set_text("Mine");
        engine->start(false);
        pass();
        // Drains the output of the first pass, the start of note 60 included, so that a later
        // heard() reports only what a command caused.
        heard();
        await_timers();
    }

    /// Does something that brings up dialogs, and gives each its answer in turn.
    static void answering(const std::function<void()>& action, std::vector<answer> answers)
    {
        // The timer keeps running while action() is held up by a modal dialog. With no grab both
        // the wrap and the cast give null, and the next tick tries again.
        periodic_timer musician;
        musician.start(1, [&] {
            auto* dialog = dynamic_cast<Gtk::Dialog*>(Glib::wrap(gtk_grab_get_current()));
            if (dialog == nullptr)
                return;
            if (answers.empty()) {
                ADD_FAILURE() << "one dialog too many: " << dialog->get_title();
                // Cancelling lets action() return, so that the test fails instead of hanging.
                dialog->response(Gtk::RESPONSE_CANCEL);
                return;
            }
            present(*dialog);
            answers.front()(*dialog);
            // Erased only after the call, since erasing destroys the function that is being run.
            answers.erase(answers.begin());
        });
        action();
        EXPECT_EQ(answers.size(), 0U) << "dialogs did not appear";
    }

    void command(const std::string& label, const std::vector<answer>& answers = {})
    {
        answering([&] { choose(menu_bar, {"File", label}); }, answers);
    }

    /// Whether `action` ends the main loop.
    static bool quits(const std::function<void()>& action)
    {
        // Stays true if the action itself ends the loop, because run() then returns before the
        // timer has a turn. Otherwise the timer clears the flag and ends the loop, so the call
        // returns either way.
        bool ended = true;
        periodic_timer next_turn;
        Glib::signal_idle().connect_once([&] {
            action();
            next_turn.start(0, [&] {
                ended = false;
                Gtk::Main::quit();
            });
        });
        Gtk::Main::run();
        return ended;
    }

    /// The filled slots, and what the controls show.
    std::string song() const
    {
        return filled() + ", " + tempo.get_text().raw() + ", " + set_name.get_text().raw();
    }

    void expect_name(const std::string& name)
    {
        EXPECT_EQ(global_filename, name);
        // With the two spaces in the pattern, a title that shows a longer path ending in the same
        // name does not match.
        EXPECT_THAT(window.get_title().raw(), EndsWith("  " + name));
    }

    void expect_nothing_changed()
    {
        EXPECT_EQ(song(), "0 1, 140, Mine");
        EXPECT_EQ(playing(), "0");
        EXPECT_TRUE(engine->is_running());
        EXPECT_EQ(heard(), "");
        expect_name("untitled.zdo");
    }

    std::string path_of(const std::string& name) const { return directory.path() / name; }
};

}  // namespace

TEST_F(FileCommands, CancellingChangesNothing)
{
    command("New", {message("Clear Sequences ?", Gtk::RESPONSE_CANCEL)});
    const std::string on_disk = read_file("other.mid");
    // The name is filled in before cancelling, so a dialog that ignored the answer would have a
    // file to act on. Closing the dialog without a button has to count as cancelling too.
    for (const char* label : {"Open...", "Import...", "Save As..."}) {
        command(label, {file("other.mid", Gtk::RESPONSE_CANCEL)});
        command(label, {[&](Gtk::Dialog& dialog) {
                    EXPECT_EQ(dialog.get_title(), label);
                    close(dialog);
                }});
    }
    expect_nothing_changed();
    EXPECT_EQ(read_file("other.mid"), on_disk);
}

TEST_F(FileCommands, NewClearsTheSongButKeepsTempoAndScreenSet)
{
    pattern(32);
    // Screen set 1 needs a name to lose: without one, the empty name expected below would prove
    // nothing.
    engine->set_screen_set_notepad(1, "Chorus");
    tap("bracketright");
    command("New", {message("Clear Sequences ?")});
    EXPECT_EQ(song(), ", 140, ");
    EXPECT_EQ(engine->get_screenset(), 1);
    EXPECT_EQ(look_of(32), "empty");
    EXPECT_EQ(heard(), "-60");
    expect_name("untitled");
}

TEST_F(FileCommands, OpenReplacesTheSongWithoutAQuestion)
{
    // The opened song has no pattern in slot 1, so this editor's pattern goes away while its
    // window is open.
    choose_for(1, {"Edit"});
    command("Open...", {file("other.mid")});
    window.raise();
    EXPECT_EQ(song(), "0 3, 90, Other");
    EXPECT_EQ(events_in(0), "70@0-96");
    EXPECT_EQ(look_of(0) + look_of(1) + look_of(3), "offemptyoff");
    EXPECT_EQ(heard(), "-60");
    expect_name(path_of("other.mid"));
}

TEST_F(FileCommands, AFailedOpenLeavesEverythingAsItWas)
{
    const std::string whole = read_file("other.mid");
    // Keeps four bytes of tag, four of length and two of data, so the file ends inside its last
    // track.
    write_file("cut.mid", whole.substr(0, whole.rfind("MTrk") + 10));
    write_file("letter.txt", "Dear drummer");
    for (const char* name : {"missing.mid", "cut.mid", "letter.txt", ""}) {
        SCOPED_TRACE(name);
        command("Open...", {file(name), message("Error reading file.")});
        expect_nothing_changed();
    }
}

TEST_F(FileCommands, ImportAddsToTheSongAtTheChosenOffset)
{
    command("Import...", {file_with_offset("other.mid", 2)});
    EXPECT_EQ(song(), "0 1 64 67, 90, Other");
    EXPECT_EQ(playing(), "0");
    expect_name(path_of("other.mid"));

    // Slots 0 and 1 are taken, so the pattern from slot 0 moves on to 2, while the one from slot 3
    // finds its own slot free.
    command("Import...", {file("other.mid")});
    EXPECT_EQ(filled(), "0 1 2 3 64 67");
    command("Import...", {file_with_offset("other.mid", -32)});
    EXPECT_EQ(filled(), "0 1 2 3 64 67 992 995");
}

TEST_F(FileCommands, AFailedImportKeepsWhatWasPlacedButNotTheName)
{
    command("Import...", {file_with_offset("other.mid", -1), message("Error reading file.")});
    EXPECT_EQ(filled(), "0 1");

    const std::string whole = read_file("other.mid");
    write_file("cut.mid", whole.substr(0, whole.rfind("MTrk") + 10));
    // The first pattern is whole and lands in slot 2, the next free one; the cut comes in the
    // second.
    command("Import...", {file("cut.mid"), message("Error reading file.")});
    EXPECT_EQ(filled(), "0 1 2");
    EXPECT_EQ(look_of(2), "off");
    expect_name("untitled.zdo");
}

TEST_F(FileCommands, SaveWritesUnderTheNameLastChosen)
{
    command("Save");
    expect_nothing_changed();
    command("Save As...", {file("other.mid")});
    EXPECT_EQ(read_file("other.mid"), read_file("untitled.zdo"));
    expect_name(path_of("other.mid"));

    pattern(7);
    command("Save");
    command("Open...", {file("untitled.zdo")});
    EXPECT_EQ(song(), "0 1, 140, Mine");
    command("Open...", {file("other.mid")});
    EXPECT_EQ(song(), "0 1 7, 140, Mine");
}

TEST_F(FileCommands, AFailedSaveSaysSo)
{
    const std::string nowhere = path_of("no/such.mid");
    command("Save As...", {file(nowhere), message("Error writing file.")});
    // The name changes although nothing was written, so the plain Save below fails on the same
    // path.
    expect_name(nowhere);
    command("Save", {message("Error writing file.")});
}

TEST_F(FileCommands, NamesThatAreNotUtf8AreShownAndKeptAsTheyAre)
{
    // A lone FC or E9 byte is a letter in Latin-1 but not valid UTF-8.
    std::filesystem::create_directory("B\xFChne");
    std::filesystem::copy_file("other.mid", "Fl\xFCgel.mid");
    command("Save As...", {file("Flügel_2.mid")});
    expect_name(path_of("Flügel_2.mid"));
    EXPECT_TRUE(std::filesystem::exists("Flügel_2.mid"));

    std::filesystem::current_path("B\xFChne");
    command("Open...", {file(path_of("other.mid"))});
    EXPECT_EQ(song(), "0 3, 90, Other");

    // As from the command line.
    global_filename = "Caf\xE9.mid";
    mainwnd started{*engine};
    EXPECT_THAT(started.get_title().raw(), EndsWith("  Café.mid"));
    choose(find<Gtk::MenuBar>(started), {"File", "Save"});
    // The engine still holds the song opened from other.mid, so writing it again has to give the
    // same bytes.
    EXPECT_EQ(read_file("Caf\xE9.mid"), read_file("../other.mid"));
}

TEST_F(FileCommands, QuittingAsksFirstAndWritesNoAutosave)
{
    const auto by_menu = [&] { choose(menu_bar, {"File", "Exit"}); };
    const auto by_closing = [&] { close(window); };
    const auto quits_after = [&](const auto& request, Gtk::ResponseType response) {
        return quits([&] { answering(request, {message("Quit zindo ?", response)}); });
    };
    EXPECT_FALSE(quits_after(by_menu, Gtk::RESPONSE_CANCEL));
    EXPECT_FALSE(quits_after(by_closing, Gtk::RESPONSE_CANCEL));
    EXPECT_TRUE(quits_after(by_closing, Gtk::RESPONSE_OK));
    EXPECT_TRUE(quits_after(by_menu, Gtk::RESPONSE_OK));
    expect_nothing_changed();
    EXPECT_TRUE(window.get_visible());
    EXPECT_FALSE(std::filesystem::exists("autosave.mid"));

    // Only a further request to close does.
    close(window);
    EXPECT_FALSE(engine->is_running());
    EXPECT_FALSE(window.get_visible());
    // Loading replaces the engine's song, so the events checked next come from the file.
    EXPECT_TRUE(midifile{"autosave.mid"}.replace_song(engine.get()));
    EXPECT_EQ(events_in(0), "60@0-96");
}

TEST_F(FileCommands, AboutTellsTheVersionAndCannotBeEdited)
{
    const auto read = [](Gtk::Dialog& dialog) {
        auto& view = find<Gtk::TextView>(dialog);
        EXPECT_EQ(view.get_width(), 450 - 2 * 10);
        // The key is sent before the text is read, so the comparison sees whatever typing has left
        // behind.
        click(view);
        tap("x");
        EXPECT_THAT(view.get_buffer()->get_text().raw(),
                    testing::MatchesRegex("zindo [0-9.]+ - Interactive Midi Sequencer\n\n"
                                          ".*the zindo developers.*README.*warranty.\n"));
        press_button(dialog, Gtk::RESPONSE_OK);
    };
    answering([&] { choose(menu_bar, {"Help", "About"}); }, {read});
}
