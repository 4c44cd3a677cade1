/*
 * Tests the main window's grid of patterns with pointer and keyboard input: what a slot shows,
 * what clicks and drags do to it, and what its menu offers. Patterns are put straight into the
 * engine, and await_timers() lets the window catch up where a timer does the drawing. Slots run
 * down columns of four, 92 pixels apart across and 62 down. Within a slot, a tick belongs in
 * column 5 + 78 * tick / length, rounded down, and the expected places of notes and marker follow
 * from that.
 */
#include "main_window_test.hpp"
#include "ui/common/labels.hpp"

namespace {

struct Grid : main_window_test {
    /// The columns of a slot that have a colour in one of its rows, as in "5-14 20-21".
    std::string runs_of(unsigned colour, int slot, long y)
    {
        // Columns past 83 count as bare, which stops the inner loop at the edge. That loop leaves
        // x on the last column of a run, so a single column reads "5-5".
        const auto inked = [&](long x) {
            return within(x, 4, 83) && pixel(grid, in_slot(slot, {x, y})) == colour;
        };
        std::string runs;
        for (long x = 4; x <= 83; ++x) {
            if (!inked(x))
                continue;
            runs += (runs.empty() ? "" : " ") + std::to_string(x);
            while (inked(x + 1))
                ++x;
            runs += "-" + std::to_string(x);
        }
        return runs;
    }

    void show_tick(long tick)
    {
        engine->m_current_tick = tick;
        await_timers();
    }

    // Leaves the button held, so the caller has to release it. Column 91 is the gap beside the
    // slot and no target. A failed assertion ends only this helper, not the test that calls it.
    void lift(int slot)
    {
        press(grid, in_slot(slot));
        move(grid, in_slot(slot, {91, 30}));
        ASSERT_EQ(look_of(slot), "empty");
    }
};

struct SlotMenu : main_window_test {
    std::string entries_for(int slot, const std::vector<std::string>& path = {})
    {
        click(grid, in_slot(slot), c_right_button);
        const std::string labels = entries(open_menu(), path);
        tap("Escape");
        return labels;
    }
};

}  // namespace

TEST_F(Grid, AClickSwitchesTheSlotUnderThePointer)
{
    for (const int slot : {0, 1, 4, 31})
        pattern(slot);
    // Slot 0 ends at column 90 and row 60; 91 and 61 fall in the gaps. At {733, 246} the column is
    // 733 / 92 = 7 and the row 246 / 62 = 3, which is slot 7 * 4 + 3 = 31.
    const std::pair<point, const char*> cases[] = {
        {{0, 0}, "0"},  {{90, 10}, "0"}, {{91, 10}, ""},  {{92, 10}, "4"},    {{10, 60}, "0"},
        {{10, 61}, ""}, {{10, 62}, "1"}, {{200, 10}, ""}, {{733, 246}, "31"}, {{733, 247}, ""},
    };
    for (const auto& [at, switched] : cases) {
        click(grid, at);
        EXPECT_EQ(playing(), switched) << at.x << ", " << at.y;
        engine->off_sequences();
    }
    click(grid, in_slot(0), c_middle_button);
    EXPECT_EQ(playing(), "");

    // The release decides, also where the press had nothing to lift.
    const std::pair<point, const char*> releases[] = {
        {in_slot(4), "4"}, {{734, 200}, "31"}, {{735, 200}, ""}, {{-1, 10}, ""}, {{10, -1}, ""}};
    for (const auto& [at, switched] : releases) {
        drag(grid, in_slot(9), at);
        EXPECT_EQ(playing(), switched) << at.x << ", " << at.y;
        engine->off_sequences();
    }
    double_click(grid, in_slot(0));
    EXPECT_EQ(playing(), "");
    EXPECT_EQ(filled(), "0 1 4 31");
}

TEST_F(Grid, ASlotShowsWhetherItIsEmptyPlayingOrQueued)
{
    const struct {
        bool playing;
        bool queued;
        unsigned field;
        unsigned box;
        unsigned ink;
    } cases[] = {
        {false, false, c_white, c_white, c_black},
        {true, false, c_black, c_black, c_white},
        {false, true, c_white, c_grey, c_black},
        {true, true, c_black, c_grey, c_black},
    };
    for (int slot = 0; const auto& c : cases) {
        SCOPED_TRACE(slot);
        // The note fills only the right half of the box, which leaves {20, 20} to show the bare
        // box.
        sequence& shown = pattern(slot, "60@384-768");
        shown.set_name("");
        shown.set_playing(c.playing);
        if (c.queued)
            shown.toggle_queued();
        await_timers();
        EXPECT_EQ(runs_of(c.field, slot, 8), "4-83");
        EXPECT_EQ(pixel(grid, in_slot(slot, {20, 20})), c.box);
        // The last two points lie on the marker, which stands in column 5 because the tick is 0.
        for (const point at : {point{3, 16}, {84, 43}, {60, 29}, {5, 18}, {5, 41}})
            EXPECT_EQ(pixel(grid, in_slot(slot, at)), c.ink) << at.x << ", " << at.y;
        ++slot;
    }

    engine->delete_sequence(1);
    await_timers();
    const unsigned backdrop = pixel(grid, {91, 0});
    for (const point at : {point{0, 30}, {3, 0}, {86, 59}, {89, 30}})
        EXPECT_EQ(pixel(grid, in_slot(1, at)), c_black);
    for (const point at : {point{1, 1}, {4, 0}, {85, 59}, {5, 30}, {88, 58}})
        EXPECT_EQ(pixel(grid, in_slot(1, at)), backdrop);
}

TEST_F(Grid, ASlotShowsItsNameCutToFitAndItsRouting)
{
    sequence& shown = pattern(0);
    shown.set_name("Fl\xFCgel_und Bass");
    shown.set_midi_bus(200);
    shown.set_midi_channel(9);
    shown.set_bpm(7);
    shown.set_bw(8);
    await_timers();
    EXPECT_TRUE(shows_text(grid, {6, 4}, "Fl\xFCgel_und Ba"));
    EXPECT_EQ(picture(grid, {84, 9, 6, 1})[0], "     #");
    EXPECT_TRUE(shows_text(grid, {6, 46}, "200-10 7/8"));
    click(grid, in_slot(0));
    EXPECT_TRUE(shows_text(grid, {6, 4}, "Fl\xFCgel", font::Color::white_on_black));

    shown.set_name("Flöte → für Jörg");
    await_timers();
    // The arrow has no Latin-1 letter and shows as 7F. It counts as one letter, so the name again
    // ends after thirteen.
    EXPECT_TRUE(shows_text(grid, {6, 4}, "Fl\xF6te \x7F f\xFCr J", font::Color::white_on_black));
}

TEST_F(Grid, TheMiniatureScalesTheNotesToItsBox)
{
    // Row 41 is that of note 0 and row 18 that of note 127. A very short note still gets two
    // columns, as do a start without an end and an end without a start. In the last case 78 *
    // 1500000000 exceeds 32 bits and must still give column 63.
    const struct {
        const char* events;
        long length;
        long row;
        const char* runs;
    } cases[] = {
        {"60@192-384", 768, 29, "24-44"},
        {"0@192-384 127@384-576", 768, 41, "24-44"},
        {"0@192-384 127@384-576", 768, 18, "44-63"},
        {"60@192-193 60@384-700 60@384-400", 768, 29, "24-25 44-76"},
        {"60@192-", 768, 29, "24-25"},
        {"60@-384", 768, 29, "44-45"},
        {"60@1000000000-1500000000", 2'000'000'000, 29, "44-63"},
    };
    for (int slot = 0; const auto& c : cases) {
        pattern(slot, c.events, c.length);
        await_timers();
        // The leading "5-5" is the marker at tick 0, not a note.
        EXPECT_EQ(runs_of(c_black, slot++, c.row), std::string{"5-5 "} + c.runs) << c.events;
    }
}

TEST_F(Grid, TheMarkerFollowsPlaybackAndLeavesTheNotesIntact)
{
    pattern(0, "60@192-384");
    pattern(1, "", 2'000'000'000);
    show_tick(768 + 288);
    EXPECT_EQ(runs_of(c_black, 0, 20), "34-34");
    show_tick(767);
    // The marker has just left column 34, inside the note, so an unbroken run shows that the note
    // was restored there.
    EXPECT_EQ(runs_of(c_black, 0, 29), "24-44 82-82");
    show_tick(1'500'000'000);
    EXPECT_EQ(runs_of(c_black, 1, 20), "63-63");
}

TEST_F(Grid, AMarkerThatStandsStillReturnsWhenPaintedOver)
{
    pattern(0);
    show_tick(288);
    // The click repaints the slot while the tick stays at 288. A marker drawn only when its column
    // changes would be lost.
    click(grid, in_slot(0));
    await_timers();
    EXPECT_EQ(runs_of(c_white, 0, 20), "34-34");

    Gtk::Window cover;
    present(cover);
    cover.hide();
    settle();
    await_timers();
    EXPECT_EQ(runs_of(c_white, 0, 20), "34-34");
}

TEST_F(Grid, TheMarkerCountsFromTheTriggersOffset)
{
    sequence& shown = pattern(0);
    // The offset of 192 puts the start of the song at tick 768 - 192 = 576 of the pattern, and 5 +
    // 78 * 576 / 768 = 63.
    add_triggers_to(shown, "0-767+192");
    engine->start(true);
    pass();
    await_timers();
    EXPECT_EQ(runs_of(c_white, 0, 20), "63-63");
}

TEST_F(Grid, ADraggedPatternFallsSilentAndArrivesWhole)
{
    sequence& moved = pattern(0, "60@0-96", 384);
    moved.set_name("Bass");
    moved.set_playing(true);
    add_triggers_to(moved, "0-767");
    engine->start(false);
    pass();
    lift(0);
    EXPECT_EQ(heard(), "+60 -60");

    release(grid, in_slot(6));
    ASSERT_EQ(filled(), "6");
    EXPECT_EQ(look_of(6), "off");
    EXPECT_EQ(events_in(6), "60@0-96");
    EXPECT_EQ(triggers_of(*engine->get_sequence(6)), "0-767");
    EXPECT_STREQ(engine->get_sequence(6)->get_name(), "Bass");
}

TEST_F(Grid, ADropWithoutAFreeSlotPutsThePatternBack)
{
    pattern(5, "60@0-96");
    pattern(1, "62@0-96");
    pattern(2);
    choose_for(2, {"Edit"});
    engine->delete_sequence(2);  // Its editor stays open, and keeps the slot from being a target.
    present(window);
    window.raise();

    // In turn a filled slot, one whose editor is open, the pattern's own slot, a gap and a point
    // outside the grid. After a lift, a release over a pattern must not switch it as a click
    // would.
    for (const point at : {in_slot(1), in_slot(2), in_slot(5), point{91, 10}, point{-30, -30}}) {
        lift(5);
        release(grid, at);
        EXPECT_EQ(filled() + ", " + events_in(5) + ", " + events_in(1), "1 5, 60@0-96, 62@0-96");
        EXPECT_EQ(look_of(5), "off");
        EXPECT_EQ(playing(), "");
    }
}

TEST_F(Grid, APatternThatIsBeingEditedStaysPut)
{
    pattern(0);
    pattern(1);
    choose_for(0, {"Edit"});
    window.raise();
    drag(grid, in_slot(0), in_slot(2));
    // Nothing is lifted from slot 0, so the release counts as a click on slot 1 and switches it
    // on.
    drag(grid, in_slot(0), in_slot(1));
    EXPECT_EQ(filled(), "0 1");
    EXPECT_EQ(playing(), "1");
}

TEST_F(Grid, NothingThatHappensDuringADragLosesAPattern)
{
    // Each case interrupts a drag from slot 0 before the release over slot 2. The pattern has to
    // end up in the slot given by arrives: its target, its own slot, or the next free one if both
    // are taken. The change of screen set comes last because it leaves the window on set 1, where
    // the target is 32 + 2 = 34 and where the steps after the loop begin.
    const struct {
        const char* what;
        std::function<void()> happens;
        const char* filled;
        int arrives;
    } cases[] = {
        {"middle click", [&] { click(grid, in_slot(1), c_middle_button); }, "1 2", 2},
        {"menu on its own slot", [&] { choose_for(0, {"Copy"}); }, "0 1", 0},
        {"menu on the target", [&] { choose_for(2, {"Paste"}); }, "0 1 2", 0},
        {"own slot and target filled", [&] { pattern(0), pattern(2); }, "0 1 2 3", 3},
        {"dialog",
         [&] {
             choose(menu_bar, {"File", "Options..."}), other_window().hide();
         },
         "0 1", 0},
        {"another window takes the pointer",
         [&] {
             set_name.get_window()->pointer_grab(false, c_click_events, GDK_CURRENT_TIME);
             settle();
             Gdk::Window::pointer_ungrab(GDK_CURRENT_TIME);
         },
         "0 1", 0},
        {"next screen set", [&] { tap("bracketright"); }, "1 34", 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine->clear_all();
        pattern(0, "60@0-96");
        pattern(1, "62@0-96");
        lift(0);
        c.happens();
        release(grid, in_slot(2));
        EXPECT_EQ(filled(), c.filled);
        EXPECT_EQ(events_in(c.arrives), "60@0-96");
        EXPECT_EQ(events_in(1), "62@0-96");
    }

    // Refused in another screen set, it returns to its own.
    pattern(64);
    lift(34);
    tap("bracketright");
    release(grid, in_slot(64));
    EXPECT_EQ(filled(), "1 34 64");
}

TEST_F(SlotMenu, OffersWhatFitsTheSlot)
{
    pattern(0);
    EXPECT_EQ(entries_for(0), "Edit|-|Cut|Copy|-|Song|-|Midi Bus");
    EXPECT_EQ(entries_for(0, {"Song"}), "Clear Song Data|Mute All Tracks");
    EXPECT_EQ(entries_for(0, {"Midi Bus"}), "[0] Synth|[1] Drums");
    EXPECT_EQ(entries_for(1), "New|-|Paste|-|Song");
    EXPECT_EQ(entries_for(1, {"Song"}), "Mute All Tracks");
    click(grid, {91, 10}, c_right_button);
    EXPECT_THROW(open_menu(), std::runtime_error);
    EXPECT_EQ(playing(), "");
}

TEST_F(SlotMenu, CutsCopiesAndPastesWholePatterns)
{
    // With nothing copied yet, pasting makes an empty pattern: events_in() gives "" for that and
    // "empty" for a bare slot.
    choose_for(9, {"Paste"});
    EXPECT_EQ(events_in(9), "");

    sequence& original = pattern(0, "60@0-96");
    original.set_playing(true);
    engine->start(false);
    pass();
    choose_for(0, {"Copy"});
    add_to(original, "62@192-288");
    choose_for(1, {"Paste"});
    choose_for(2, {"Paste"});
    EXPECT_EQ(events_in(1) + ", " + events_in(2), "60@0-96, 60@0-96");
    EXPECT_EQ(playing(), "0");

    choose_for(0, {"Cut"});
    EXPECT_EQ(heard(), "+60 -60");
    EXPECT_EQ(look_of(0), "empty");
    drag(grid, in_slot(1), in_slot(3));  // Leaves the clipboard alone.
    tap("bracketright");
    // The menu opens at the place of slot 0, which in screen set 1 belongs to slot 32.
    choose_for(0, {"Paste"});
    await_timers();
    EXPECT_EQ(filled(), "2 3 9 32");
    EXPECT_EQ(events_in(32), "60@0-96 62@192-288");
    EXPECT_EQ(look_of(32), "off");
}

TEST_F(SlotMenu, TheSongEditorHasAClipboardOfItsOwn)
{
    pattern(0, "60@0-96");
    choose_for(0, {"Copy"});
    click(*all<Gtk::Button>(window).back());
    click(find<perfnames>(other_window()), {50, c_song_row_height + 5}, c_right_button);
    choose(open_menu(), {"Paste"});
    // An empty pattern rather than the copied note: the paste took place, but from another
    // clipboard.
    EXPECT_EQ(events_in(1), "");
}

TEST_F(SlotMenu, OpensOneEditorPerPatternAndCutsOnlyOnceItHasClosed)
{
    choose_for(3, {"New"});
    // While the editor is open, Edit must not open a second one and Cut must not remove the
    // pattern.
    for (const char* action : {"Edit", "Cut"}) {
        window.raise();
        choose_for(3, {action});
        await_timers();
        EXPECT_EQ(filled(), "3");
        ASSERT_EQ(windows().size(), 2U);
    }
    close(other_window());
    choose_for(3, {"Cut"});
    EXPECT_EQ(filled(), "");
}

TEST_F(SlotMenu, ClearsOnePatternsSongDataAndMutesEveryPattern)
{
    for (const int slot : {0, 1000})
        add_triggers_to(pattern(slot), "0-767");
    choose_for(0, {"Song", "Clear Song Data"});
    EXPECT_EQ(triggers_of(*engine->get_sequence(0)), "");
    EXPECT_EQ(triggers_of(*engine->get_sequence(1000)), "0-767");
    engine->pop_trigger_undo();
    EXPECT_EQ(triggers_of(*engine->get_sequence(0)), "0-767");

    // Already muted, so a command that toggled instead of muting would switch it back.
    engine->get_sequence(0)->set_song_mute(true);
    choose_for(1, {"Song", "Mute All Tracks"});
    EXPECT_EQ(slots_where(&sequence::get_song_mute), "0 1000");
}

TEST_F(SlotMenu, RoutesAPatternToAChannelNamedAfterItsInstrument)
{
    // Only the first of the three numbers leads to a name; channels 2 and 3 show their bare
    // numbers. The name is Latin-1 in the definition and UTF-8 in the menu.
    auto& instruments = global_user_midi_bus_definitions[1].instrument;
    instruments[0] = 31;
    instruments[1] = 32;
    instruments[2] = 1000;
    global_user_instrument_definitions[31].instrument = "Fl\xFCgel_2";
    global_user_instrument_definitions[32].instrument = "Organ";
    pattern(0, "60@0-96").set_playing(true);
    EXPECT_EQ(entries_for(0, {"Midi Bus", "[1] Drums"}),
              "1 (Flügel_2)|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16");

    click(grid, in_slot(0), c_right_button);
    Gtk::MenuItem& named = entry(open_menu(), {"Midi Bus", "[1] Drums", "1 (Flügel_2)"});
    // GTK can take an underscore in a label as the mark of a shortcut letter, and get_text() then
    // leaves it out.
    EXPECT_EQ(find<Gtk::Label>(named).get_text().raw(), "1 (Flügel_2)");
    choose(open_menu(), {"Midi Bus", "[1] Drums", "10"});
    engine->start(false);
    pass();
    EXPECT_EQ(fake_midi::take_output(), (fake_midi::messages{{0x99, 60, 100, c_drums}}));
    EXPECT_EQ(channel_label(c_max_buses, 0), "1");
}
