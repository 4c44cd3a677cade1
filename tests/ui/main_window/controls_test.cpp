/*
 * Works the main window and its options dialog with real pointer and key events, then compares the
 * engine's state and the pixels or texts on the screen. The fixtures build on main_window_test:
 * one reads the transport and the beat indicator, one adds three patterns for the key bindings,
 * one opens the options. Widgets follow changes made directly in the engine only when a timer
 * fires, so tests call await_timers() between such a change and a look at the window. Keys that
 * act while held are also tested with the focus or the keyboard taken away midway.
 */
#include "base/timing.hpp"
#include "main_window_test.hpp"

#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>

namespace {

struct MainWindow : main_window_test {
    /// The beat indicator: whether it flashes, and where its marks begin.
    std::string beat_at(long tick)
    {
        engine->m_current_tick = tick;
        await_timers();
        auto& indicator = find<maintime>(window);
        std::string seen = pixel(indicator, {150, 2}) == c_grey ? "flash" : "dark";
        for (long x = 2; x < 299; ++x) {
            if (pixel(indicator, {x, 7}) == c_black) {
                seen += " " + std::to_string(x);
                // With the loop's own step this skips eight pixels, so that one mark is not
                // reported twice.
                x += 7;
            }
        }
        return seen;
    }

    /// The transport's buttons, from the left.
    Gtk::Button& button(int index) { return find<Gtk::Button>(window, index); }
};

struct Keys : main_window_test {
    Keys()
    {
        for (const int slot : {0, 1, 2})
            pattern(slot);
    }

    /// A snapshot waits for a second look.
    static void await_watch()
    {
        await_timers();
        await_timers();
    }

    // Slot 9 has no pattern in these tests, so the click leaves the three patterns alone.
    void open_slot_menu() { click(grid, in_slot(9), c_right_button); }

    static void grab_keyboard(bool held)
    {
        screen().grab_keyboard(held);
        settle();
    }

    // Takes the focus away from the main window. As a member it is gone before the rig ends.
    Gtk::Window elsewhere;
};

struct Options : main_window_test {
    Gtk::Window& open_options()
    {
        move(grid, {0, 0});
        choose(menu_bar, {"File", "Options..."});
        present(other_window());
        return other_window();
    }

    /// The labels of the buttons of a kind, with a star before those that are active.
    template <typename Button>
    static std::string states(Gtk::Widget& root)
    {
        std::string list;
        // A radio button is also a check button to the toolkit, so asking for Gtk::CheckButton
        // lists both kinds.
        for (const Button* button : all<Button>(root))
            list += (button->get_active() ? "|*" : "|") + button->get_label().raw();
        return list;
    }

    mastermidibus& buses = *engine->get_master_midi_bus();
};

}  // namespace

TEST_F(MainWindow, OpensAloneWithItsMenus)
{
    EXPECT_EQ(windows().size(), 1U);
    EXPECT_THAT(window.get_title().raw(), testing::MatchesRegex("zindo-[0-9.]+  untitled.zdo"));
    EXPECT_EQ(entries(menu_bar), "File|Help");
    EXPECT_EQ(entries(menu_bar, {"File"}),
              "New|-|Open...|Import...|-|Save|Save As...|-|Options...|-|Exit");
    EXPECT_EQ(grid.get_width(), 734);
    EXPECT_EQ(grid.get_height(), 248);
}

TEST_F(MainWindow, TheButtonsPlayLiveStopAndShowTheSongEditor)
{
    pattern(0, "60@0-96").set_playing(true);
    click(button(1));
    pass();
    // A second click while playing must neither stop the note nor start it again, so only one
    // "+60" is heard.
    click(button(1));
    pass(10);
    EXPECT_EQ(heard(), "+60");
    click(button(0));
    // Stopping ends the note that still sounds.
    EXPECT_EQ(heard(), "-60");
    EXPECT_FALSE(engine->is_running());

    click(button(2));
    Gtk::Window* const song_editor = &other_window();
    close(*song_editor);
    EXPECT_EQ(windows().size(), 1U);
    click(button(2));
    // Closing only hides the song editor; the button brings the same window back.
    EXPECT_EQ(&other_window(), song_editor);
}

TEST_F(MainWindow, TheTempoStopsAtItsEndsAndTheScreenSetWraps)
{
    for (const auto& [from, turns, to] : {std::array{120, 2, 122}, {499, 2, 500}, {21, -2, 20}}) {
        engine->set_bpm(from);
        // Lets the tempo control take over the new value before the wheel turns it.
        await_timers();
        wheel(tempo, {5, 5}, turns);
        EXPECT_EQ(engine->get_bpm(), to);
    }
    // A set has 32 slots, so this is the first slot of set 31, the one before set 0 when the
    // number wraps.
    pattern(31 * 32);
    wheel(screen_set, {5, 5}, -1);
    EXPECT_EQ(engine->get_screenset(), 31);
    EXPECT_EQ(look_of(0), "off");
    wheel(screen_set, {5, 5}, 1);
    EXPECT_EQ(engine->get_screenset(), 0);
    EXPECT_EQ(look_of(0), "empty");
}

TEST_F(MainWindow, FollowsMidiControlWhichThenSwitchesTheShownSet)
{
    pattern(33);
    engine->set_screen_set_notepad(1, "Chorus");
    *engine->get_midi_control_on(c_midi_control_bpm_up) = {true, false, 0xB0, 1, 0, 127};
    *engine->get_midi_control_on(c_midi_control_screenset_up) = {true, false, 0xB0, 1, 0, 127};
    *engine->get_midi_control_toggle(1) = {true, false, 0xB0, 2, 0, 127};
    // One message is bound to two actions: it raises the tempo from 150 to 151 and moves on to set
    // 1.
    receive(0xB0, 1);
    await_timers();
    EXPECT_EQ(tempo.get_text(), "151");
    EXPECT_EQ(screen_set.get_text(), "1");
    EXPECT_EQ(set_name.get_text(), "Chorus");
    // The toggle counts within the shown set: number 1 in set 1 is pattern 32 + 1 = 33.
    receive(0xB0, 2);
    await_timers();
    EXPECT_EQ(look_of(33), "on");
}

TEST_F(MainWindow, ASetsNameKeepsItsBytesUntilItIsEdited)
{
    engine->set_screen_set_notepad(1, "Caf\xE9");
    // Goes from set 0 to 2 and back to 1, so the name is shown twice without being edited.
    tap("bracketright bracketright bracketleft");
    EXPECT_EQ(set_name.get_text().raw(), "Café");
    click(set_name);
    EXPECT_EQ(engine->get_screen_set_notepad(1), "Caf\xE9");
    // An edit stores the whole name as UTF-8, including the letter that was a single byte before.
    tap("End s");
    EXPECT_EQ(engine->get_screen_set_notepad(1), "Cafés");
    // The sets visited on the way must not pick up the name.
    EXPECT_EQ(engine->get_screen_set_notepad(0) + engine->get_screen_set_notepad(2), "");
}

TEST_F(MainWindow, TheBeatIndicatorFlashesAndCountsBars)
{
    // One mark crosses in 768 ticks, the other in 3072. At 768 the fast one is back at 2 while the
    // slow one has reached 74. At 3071 and 3072 they coincide and read as one.
    const std::pair<long, const char*> cases[] = {
        {48, "flash 6 20"},  {49, "dark 6 20"},  {192, "flash 20 74"}, {767, "dark 73 291"},
        {768, "flash 2 74"}, {3071, "dark 291"}, {3072, "flash 2"},
    };
    for (const auto& [tick, seen] : cases)
        EXPECT_EQ(beat_at(tick), seen) << tick;
}

TEST_F(Keys, PlayWithoutAClickFirst)
{
    // By default 1, q, a and z stand for slots 0 to 3. Shift makes another key of the a, and slot
    // 3 is empty, so only pattern 1 plays.
    tap("space q Shift_L+a z");
    EXPECT_TRUE(engine->is_running());
    EXPECT_EQ(playing(), "1");
    tap("space");
    EXPECT_FALSE(engine->is_running());
    EXPECT_EQ(look_of(1), "on");

    pattern(101);
    // Three steps lead to set 3, where w is slot 5: 3 * 32 + 5 = 101.
    tap("bracketright bracketright bracketright w");
    EXPECT_EQ(playing(), "1 101");
}

TEST_F(Keys, StepTheTempoAndTheScreenSet)
{
    tap("apostrophe apostrophe semicolon bracketleft");
    EXPECT_EQ(engine->get_bpm(), 151);
    EXPECT_EQ(tempo.get_text(), "151");
    EXPECT_EQ(screen_set.get_text(), "31");
    EXPECT_EQ(look_of(0), "empty");
}

TEST_F(Keys, OneKeyDoesAllThatItIsBoundTo)
{
    pattern(32);
    engine->m_key_bpm_up = engine->m_key_screenset_up = ' ';
    // Space keeps its default job of starting playback as well.
    engine->m_key_map[' '] = 0;
    tap("space");
    EXPECT_TRUE(engine->is_running());
    EXPECT_EQ(engine->get_bpm(), 151);
    // The set changes before the slot is looked up; the other way round, pattern 0 would play.
    EXPECT_EQ(playing(), "32");
}

TEST_F(Keys, HoldReplaceQueueAndSnapshot)
{
    tap("1 q Control_L+a");
    EXPECT_EQ(playing(), "2");
    // Replace ends when its key goes up, so the 1 that follows adds pattern 0 to pattern 2.
    tap("Control_L 1");
    EXPECT_EQ(playing(), "0 2");

    for (const char* snapshot : {"Alt_L", "Alt_R"}) {
        key_down(snapshot);
        // Turns pattern 0 off and pattern 1 on; letting go brings back the state from before the
        // key went down.
        tap("1 q");
        EXPECT_EQ(playing(), "1 2");
        key_up(snapshot);
        EXPECT_EQ(playing(), "0 2");
    }

    tap("Control_R+q a");
    // A queued pattern is marked but does not play yet, while the plain a takes effect at once and
    // silences pattern 2.
    EXPECT_EQ(slots_where(&sequence::get_queued), "1");
    EXPECT_EQ(playing(), "0");
}

TEST_F(Keys, ASnapshotKeyWhosePressWentElsewhereRestoresNothing)
{
    // Alt goes down in the other window and up in this one, which thus sees a release without its
    // press.
    const auto alt_tab_back = [&] {
        present(elsewhere, {1000, 800});
        key_down("Alt_L");
        present(window);
        key_up("Alt_L");
    };
    tap("1");
    alt_tab_back();
    EXPECT_EQ(playing(), "0");

    // Leaving by Alt+Tab takes a snapshot whose release the window never sees.
    key_down("Alt_L");
    present(elsewhere, {1000, 800});
    key_up("Alt_L");
    // Changes what plays after the snapshot, so that a stale one would show by silencing pattern 1
    // again.
    engine->sequence_playing_on(1);
    alt_tab_back();
    EXPECT_EQ(playing(), "0 1");

    // A window manager sees Alt go up before it moves the focus.
    key_down("Alt_L");
    grab_keyboard(true);
    // This time a stale snapshot would bring pattern 1 back.
    engine->sequence_playing_off(1);
    key_up("Alt_L");
    await_watch();
    present(elsewhere, {1000, 800});
    grab_keyboard(false);
    alt_tab_back();
    await_watch();
    EXPECT_EQ(playing(), "0");
    tap("q");

    click(set_name);
    tap("Alt_L");
    // A leftover snapshot would undo the q just tapped.
    EXPECT_EQ(playing(), "0 1");
}

TEST_F(Keys, ASnapshotOutlastsAGrabOfTheKeyboard)
{
    const auto close_menu = [] { open_menu().deactivate(), settle(); };
    const auto let_go = [] { key_up("Alt_L"); };
    const std::function<void()> cases[] = {
        [&] { grab_keyboard(true), grab_keyboard(false), let_go(); },
        [&] { grab_keyboard(true), let_go(), grab_keyboard(false); },
        [&] { open_slot_menu(), close_menu(), let_go(); },
        [&] { open_slot_menu(), let_go(); },
    };
    for (const auto& interruption : cases) {
        key_down("Alt_L");
        tap("1");
        // While Alt is still down the watch must leave the change in place.
        await_watch();
        ASSERT_EQ(playing(), "0");
        interruption();
        await_watch();
        // Pattern 0 is off again, which is also the state the next case starts from.
        EXPECT_EQ(playing(), "") << "case " << &interruption - cases;
    }
}

TEST_F(Keys, ReplaceAndQueueLastAsLongAsTheirKeyWhereverItIsLetGo)
{
    const std::function<void()> ways_out[] = {
        [&] {
            present(elsewhere, {1000, 800});
        },
        [&] { present(window), open_slot_menu(); },
    };
    for (const auto& leave : ways_out) {
        key_down("Control_L");
        key_down("Control_R");
        leave();
        key_up("Control_L");
        // The release went to something else, so the window learns of it from its timer.
        await_timers();
        EXPECT_EQ(engine->get_sequence_control_status(), c_status_queue);
        key_up("Control_R");
        await_timers();
        EXPECT_EQ(engine->get_sequence_control_status(), 0);
        present(window);
    }
}

TEST_F(Keys, AModeLastsForTheKeysThatABusyWindowHasYetToHandle)
{
    key_down("Control_R");
    // Unlike tap(), these calls only send the keys, so the events pile up unhandled.
    for (const char* key : {"1", "q", "a"}) {
        screen().key(key, true);
        screen().key(key, false);
    }
    screen().key("Control_R", false);
    sleep_ms(30);  // The timer falls due.
    // By now Control_R is up, but the waiting keys were struck while it was down. If the timer
    // ended the mode first, they would toggle their patterns instead of queueing them.
    settle();
    EXPECT_EQ(slots_where(&sequence::get_queued), "0 1 2");
}

TEST_F(Keys, LeaveAloneWhatMidiControlHolds)
{
    engine->handle_midi_control(c_midi_control_queue, true);
    // Letting go of the key must not end a queue mode that it did not begin.
    tap("Control_R");
    await_timers();
    tap("1");
    EXPECT_EQ(slots_where(&sequence::get_queued), "0");
}

TEST_F(Keys, TypeWhileTheNameEntryHasTheFocus)
{
    key_down("Control_R");
    click(set_name);
    key_up("Control_R");
    tap("q space a");
    EXPECT_EQ(engine->get_screen_set_notepad(0), "q a");
    EXPECT_EQ(playing(), "");
    EXPECT_FALSE(engine->is_running());

    click(grid, in_slot(9));
    tap("q");
    // The q plays at once instead of queueing, so the mode did end while the entry had the focus.
    EXPECT_EQ(playing(), "1");
}

TEST_F(Keys, NeverWorkTheFocusedControl)
{
    click(tempo, {5, 5});
    tap("Up 9 Tab q");
    EXPECT_EQ(tempo.get_text(), "150");
    EXPECT_EQ(playing(), "1");

    // This click starts playback and leaves the focus on the button. Space must then stop it, and
    // neither key may press the button again.
    click(find<Gtk::Button>(window, 1));
    tap("space Return");
    EXPECT_FALSE(engine->is_running());
}

TEST_F(Keys, ArePrintedOnRequestUnlessTheyType)
{
    global_print_keys = true;
    const std::string printed = printed_by([&] {
        tap("q");
        click(set_name);
        tap("a");
    });
    // The flag is global and would otherwise carry over into later tests.
    global_print_keys = false;
    EXPECT_EQ(printed, "key_press[113]\n");
}

TEST_F(Options, ChangesTakeEffectAtOnceAndShowWhenReopened)
{
    buses.set_clock(0, clock_e::pos);
    Gtk::Window& dialog = open_options();
    EXPECT_EQ(states<Gtk::RadioButton>(dialog), "|Off|*On (Pos)|On (Mod)|*Off|On (Pos)|On (Mod)");
    click(find<Gtk::RadioButton>(dialog, 0));
    // Each bus has three buttons, so index 5 is the third one of bus 1.
    click(find<Gtk::RadioButton>(dialog, 5));
    EXPECT_EQ(buses.get_clock(0), clock_e::off);
    EXPECT_EQ(buses.get_clock(1), clock_e::mod);

    auto& pages = find<Gtk::Notebook>(dialog);
    pages.set_current_page(1);
    settle();
    for (const bool heard_after : {false, true, false}) {
        // Searches this page alone, because the radio buttons of the first page would match too
        // and come first.
        click(find<Gtk::CheckButton>(*pages.get_nth_page(1)));
        EXPECT_EQ(buses.get_input(0), heard_after);
    }
    // The last button in packing order is Ok.
    click(*all<Gtk::Button>(dialog).back());
    EXPECT_EQ(windows().size(), 1U);
    EXPECT_EQ(states<Gtk::CheckButton>(open_options()),
              "|*Off|On (Pos)|On (Mod)|Off|On (Pos)|*On (Mod)|[0] Keyboard");
}

TEST_F(Options, ATypedModuloIsKeptInRange)
{
    for (const auto& [keys, modulo] : {std::pair{"3 2", 32}, {"0", 1}, {"9 9 9 9 9", 16384}}) {
        Gtk::Window& dialog = open_options();
        auto& field = find<Gtk::SpinButton>(dialog);
        // The value carries over from round to round, so the field is compared with the current
        // one.
        EXPECT_EQ(field.get_value(), midibus::get_clock_mod());
        click(field, {5, 5});
        // Selects the old number first, so that typing replaces it. No Return follows: the click
        // on Ok has to take over the text, limited to 1 to 16384.
        tap(std::string{"Control_L+a "} + keys);
        click(*all<Gtk::Button>(dialog).back());
        EXPECT_EQ(midibus::get_clock_mod(), modulo);
    }
}

TEST(OptionsDialog, EachInputBoxSwitchesItsOwnBus)
{
    ui_rig rig;
    rig.restart_with({{"A", true}, {"B", true}});
    Gtk::Window parent;
    options dialog{parent, *rig.engine};
    // Without outputs there are no radio buttons, so index 1 is the second input's box.
    ui_rig::find<Gtk::CheckButton>(dialog, 1).set_active();
    EXPECT_FALSE(rig.engine->get_master_midi_bus()->get_input(0));
    EXPECT_TRUE(rig.engine->get_master_midi_bus()->get_input(1));
}

TEST(OptionsDialog, ListsWhateverDevicesThereAre)
{
    ui_rig rig;
    const auto labels_with = [&](const std::vector<fake_midi::device>& devices) {
        rig.restart_with(devices);
        // Window and dialog end with each call, before the next one restarts the engine.
        Gtk::Window parent;
        options dialog{parent, *rig.engine};
        ui_rig::present(dialog);
        std::string labels;
        for (const Gtk::Label* label : ui_rig::all<Gtk::Label>(dialog))
            labels += "|" + label->get_text().raw();
        return labels;
    };
    // The modulo and the Ok button remain even without a device.
    EXPECT_EQ(labels_with({}), "| Clock Start Modulo (1/16 Notes) | Ok ");
    // Outputs and inputs are numbered separately, and names that are not valid UTF-8 still show as
    // text.
    EXPECT_EQ(
        labels_with({{.name = "Fl\xFCgel_A", .output = true}, {"In_\xC3", true}}),
        "|[0] Flügel_A|Off|On (Pos)|On (Mod)| Clock Start Modulo (1/16 Notes) |[0] In_Ã| Ok ");
}
