/*
 * Drives the song editor with simulated pointer, wheel and key input and checks what becomes of
 * the triggers, markers, menus and settings. Input goes to the roll, the names, the ruler or a
 * button found by its tooltip; the outcome is read from the engine as text such as
 * "*768-1535+384", a selected trigger with its offset. Many tests then press undo to count the
 * steps an action has cost, and compare the screen with a full redraw to catch incomplete updates.
 * Positions come from at(), which takes a tick, a height within the row and a row on the screen,
 * so the scrollbars decide which slot and tick are hit.
 */
#include "support/song_editor_rig.hpp"

#include <gtest/gtest.h>

namespace {

// Buttons are looked up by these tooltips, so the texts must match those of the window to the
// letter.
constexpr const char* c_stop = "Stop playing.";
constexpr const char* c_play = "Being playing at L marker.";
constexpr const char* c_loop = "Play looped between L and R.";
constexpr const char* c_undo = "Undo.";
constexpr const char* c_collapse = "Collapse between L and R markers.";
constexpr const char* c_expand = "Expand between L and R markers.";
constexpr const char* c_copy = "Expand and copy between L and R markers.";
constexpr const char* c_grow = "Increase size of Grid.";

// Heights within a row: the last of the start's grab zone, neither zone, the first of the end's.
constexpr long c_top = 5;
constexpr long c_middle = 11;
constexpr long c_bottom = 17;

/// A pixel is 32 ticks, the pattern in the first row 768 and the snap 96.
struct SongEditor : song_editor_rig, testing::Test {
    // Replaces the triggers without adding an undo step, so an undo after it takes back only what
    // the test itself did.
    void arrange(const std::string& triggers)
    {
        first.clear_triggers();
        add_triggers_to(first, triggers);
        refresh();
    }

    /// Whether the arrangement on the screen is what a full redraw makes of it.
    bool screen_is_current()
    {
        // The four rows cover the patterns edited here. The picture has to be taken before the
        // redraw, which would hide whatever an edit had failed to update.
        const rect rows{0, 0, roll.get_width(), 4 * c_song_row_height};
        const auto shown = picture(roll, rows);
        roll.redraw();
        return shown == picture(roll, rows);
    }

    std::string markers() const
    {
        return std::to_string(engine->get_left_tick()) + "-" +
               std::to_string(engine->get_right_tick());
    }

    std::string readouts()
    {
        // Joins the entries in the order in which they are found in the window, as in "4 4 1/8"
        // for beats, beat width and snap.
        std::string texts;
        for (const Gtk::Entry* entry : all<Gtk::Entry>(editor))
            texts += (texts.empty() ? "" : " ") + entry->get_text().raw();
        return texts;
    }

    // Initialised after the rig, whose pattern() it needs. The reference is of no use once a test
    // deletes or cuts slot 0.
    sequence& first = pattern(0, "60@0-96");
};

}  // namespace

TEST_F(SongEditor, LeftDragsAddStretchMoveAndResizeTriggersAsOneUndoStep)
{
    const struct {
        const char* what;
        const char* before;
        long y;
        std::vector<long> path;
        const char* after;
    } gestures[] = {
        {"adds on a multiple of the length", "", c_middle, {1024}, "768-1535"},
        {"stretches by whole patterns", "", c_middle, {1024, 2496}, "768-3071"},
        {"never shrinks", "", c_middle, {1024, 2496, 1024}, "768-3071"},
        {"stretches left", "", c_middle, {2496, 1024}, "768-3071"},
        {"stretches over others", "1536-1700 2000-3500", c_middle, {0, 2496}, "0-3071 3072-3500"},
        {"stretches to the start only", "", c_middle, {1024, -2048}, "0-1535"},

        {"selects", "100-867", c_middle, {320}, "*100-867"},
        {"moves, snapped, with its notes", "0-767", c_middle, {96, 1312}, "*1152-1919+384"},
        {"stops at a neighbour", "0-767 1000-1999", c_middle, {96, 3200}, "*232-999+232 1000-1999"},
        {"moves to the start only", "768-1535", c_middle, {800, -2048}, "*0-767"},

        {"resizes the start", "768-1535", c_top, {896, 544}, "*384-1535"},
        {"resizes to the start only", "768-1535", c_top, {768, -2048}, "*0-1535"},
        {"keeps the start before the end", "768-1535", c_top, {768, 3200}, "*1511-1535"},
        {"resizes the end", "0-767", c_bottom, {640, 1088}, "*0-1151"},
        {"keeps the end after the start", "0-767", c_bottom, {736, -2048}, "*0-24"},

        {"moves beside the start's zone", "768-1535", c_top, {928, 1696}, "*1536-2303"},
        {"moves below the start's zone", "768-1535", c_top + 1, {768, 1536}, "*1536-2303"},
        {"moves beside the end's zone", "0-767", c_bottom, {608, 1376}, "*768-1535"},
        {"moves above the end's zone", "0-767", c_bottom - 1, {736, 1504}, "*768-1535"},
    };
    // Moves and resizes keep the grab's distance from the edge and then round down to the snap.
    // Dragging from 96 to 1312 puts the start at 1216, snapped to 1152, and the offset becomes
    // 1152 % 768 = 384. For the end, 767 + 448 = 1215 also gives 1152, so the last tick is 1151.
    // Limits are not snapped: a neighbour at 1000 stops a length of 768 at 232, and a resize
    // leaves at least 25 ticks, as in 1511-1535.
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.what);
        arrange(g.before);
        // The start's grab zone takes in tick 896, 4 pixels from the edge, but not 928. The end's
        // takes in 640 but not 608. Outside the zones the same press moves the trigger.
        press(roll, at(g.path.front(), g.y));
        for (const long tick : g.path)
            move(roll, at(tick, g.y));
        release(roll, at(g.path.back(), g.y));
        // With the button up, a further motion must change nothing.
        move(roll, at(8000));
        EXPECT_EQ(triggers_of(first), g.after);
        EXPECT_TRUE(screen_is_current());

        // One undo takes back the whole gesture, however many motions it had, and the selection
        // with it.
        press_button(c_undo);
        EXPECT_EQ(triggers_of(first), g.before);
        EXPECT_TRUE(screen_is_current());
    }
}

TEST_F(SongEditor, OtherClicksSplitAtTheMiddleOrDeleteAndMissesCostNoUndoStep)
{
    const struct {
        unsigned button;
        bool control;
        const char* after;
    } clicks[] = {
        {c_middle_button, false, "0-383+5 384-767+5 800-899"},
        {c_left_button, true, "0-383+5 384-767+5 800-899"},
        {c_right_button, false, "800-899"},
        {c_right_button, true, "800-899"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message{} << "button " << c.button << ", control " << c.control);
        // The offset of 5 must be the same in both halves. The split is at the middle, 384, though
        // the click is at 96. The second trigger shows that only the one hit is affected.
        arrange("0-767+5 800-899");
        if (c.control)
            key_down("Control_L");
        // Neither dragging on to 2000 nor the click there, which meets no trigger, may add an undo
        // step. Otherwise the single undo below would not restore the start.
        drag(roll, at(96), at(2000), c.button);
        click(roll, at(2000), c.button);
        // Lets go of Control, which would otherwise still be held for the undo button and the next
        // round.
        screen().release_all();
        EXPECT_EQ(triggers_of(first), c.after);
        EXPECT_TRUE(screen_is_current());

        press_button(c_undo);
        EXPECT_EQ(triggers_of(first), "0-767+5 800-899");
    }
}

TEST_F(SongEditor, ADoubleClickCountsAsTwoClicks)
{
    arrange("0-767");
    double_click(roll, at(32), c_middle_button);
    // The first click splits at 384, the second splits the left half at 192. GTK also reports a
    // double click as an event of its own; acting on that too would split once more.
    EXPECT_EQ(triggers_of(first), "0-191 192-383 384-767");

    double_click(names, {50, c_middle});
    // Two toggles cancel each other out.
    EXPECT_FALSE(first.get_song_mute());
}

TEST_F(SongEditor, EveryPressThatSelectsIsAnUndoStep)
{
    // The first click adds a trigger and the second selects it, which alters no times but is still
    // a step to undo.
    click(roll, at(96));
    click(roll, at(96));
    press_button(c_undo);
    EXPECT_EQ(triggers_of(first), "0-767");
    press_button(c_undo);
    EXPECT_EQ(triggers_of(first), "");
}

TEST_F(SongEditor, ADragKeepsToItsRowAndAnyPressDropsTheSelection)
{
    sequence& second = pattern(1, "", 384);
    arrange("0-767");
    // The pointer ends in the second row, yet the trigger moves within the first, by 864 - 96 =
    // 768 ticks.
    drag(roll, at(96), at(864, c_middle, 1));
    EXPECT_EQ(triggers_of(first), "*768-1535");

    // A press on an empty slot has no pattern to act on but still drops the selection. Ending over
    // the second row must not add a trigger there.
    drag(roll, at(96, c_middle, 2), at(3200, c_middle, 1));  // From an empty slot.
    EXPECT_EQ(triggers_of(first), "768-1535");
    EXPECT_EQ(triggers_of(second), "");
    EXPECT_TRUE(screen_is_current());
}

TEST_F(SongEditor, ADragOutlivesItsPattern)
{
    press(roll, at(96));
    // The pattern goes away in the middle of a drag. The release, the keys and the timer that
    // follow must cope with an empty slot, so the check reads a pixel instead of using first.
    engine->delete_sequence(0);
    release(roll, at(3200));
    tap("Delete Control_L+v");
    await_timers();
    EXPECT_EQ(pixel(roll, {1, 1}), c_white);
}

TEST_F(SongEditor, GesturesFollowTheScrollbarsAndTheGrid)
{
    sequence& far = pattern(502, "", 384);
    down.set_value(500);
    // The fraction is dropped, so the view starts at 10 * 3072 = 30720.
    across.set_value(10.9);
    // The snap is a fraction of the measure, not of a whole note: a 3/4 measure is 576 ticks, and
    // half of it 288.
    set_grid(3, 4, 2);
    click(roll, at(400, c_middle, 2));
    EXPECT_EQ(triggers_of(far), "31104-31487");
    drag(roll, at(400, c_middle, 2), at(1200, c_middle, 2));
    // The click adds at 81 * 384 = 31104. The drag adds 800 ticks, and 31904 rounds down to 110 *
    // 288 = 31680. The move by 576 leaves an offset of 576 % 384 = 192.
    EXPECT_EQ(triggers_of(far), "*31680-32063+192");

    sequence& last = pattern(c_slots - 1);
    down.set_value(down.get_upper() - down.get_page_size());
    // The lowest pixel of the roll must belong to the last slot when scrolled to the end.
    click(roll, {0, roll.get_height() - 1});
    EXPECT_EQ(triggers_of(last), "30720-31487");
}

TEST_F(SongEditor, EditKeysActOnTheRowLastClicked)
{
    // A selected trigger in the second row, which stays only if the keys keep to the first.
    add_triggers_to(pattern(1), "*0-767");
    const struct {
        const char* keys;
        const char* after;
        // Counts the steps the keys add, not the two clicks before them. The first entry pastes
        // while nothing has been copied, which changes no trigger but costs a step all the same.
        int undo_steps;
    } edits[] = {
        {"Control_L+v", "*0-499", 1},
        {"x c v Control_L+z BackSpace", "*0-499", 0},
        {"Delete", "", 1},
        {"Control_L+x", "", 1},
        {"Control_L+x Control_L+v", "500-999+500", 2},
        {"Control_L+Shift_L+c Control_L+v Control_L+v", "*0-499 500-999+500 1000-1499+232", 2},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.keys);
        arrange("");
        click(roll, at(96));
        arrange("0-499");
        click(roll, at(96));
        // The pointer rests on the second row when the keys are pressed, since the last click and
        // not the hover has to decide.
        move(roll, at(96, c_middle, 1));
        tap(edit.keys);
        EXPECT_EQ(triggers_of(first), edit.after);
        EXPECT_NE(triggers_of(*engine->get_sequence(1)), "");
        EXPECT_TRUE(screen_is_current());

        // Runs once more than undo_steps, to take back the selecting click as well. The undo after
        // the loop then reaches the state before the adding click.
        for (int step = 0; step <= edit.undo_steps; ++step)
            press_button(c_undo);
        EXPECT_EQ(triggers_of(first), "0-499");
        press_button(c_undo);
        EXPECT_EQ(triggers_of(first), "");
    }
}

TEST_F(SongEditor, ACopiedPatternBringsNoSelectionAlong)
{
    arrange("0-767 1536-2303 3072-3839");
    click(roll, at(300));
    // The pattern is copied while its first trigger is selected. Had the selection come along,
    // Delete would act on a trigger that was never clicked in the copy.
    sequence& copy = *engine->new_sequence(1, first);
    click(roll, at(3300, c_middle, 1));
    tap("Delete");
    EXPECT_EQ(triggers_of(copy), "0-767 1536-2303");
}

TEST_F(SongEditor, ThePointerTellsWhatAPressWouldDo)
{
    arrange("768-1535");
    const std::pair<point, Gdk::CursorType> shapes[] = {
        {at(736), Gdk::PENCIL},
        {at(768, c_top), Gdk::RIGHT_PTR},
        {at(768, c_bottom), Gdk::CENTER_PTR},
        {at(1504, c_bottom), Gdk::LEFT_PTR},
        {at(1504, c_top), Gdk::CENTER_PTR},
        {at(800, c_middle, 1), Gdk::CROSSHAIR},
    };
    // The shapes follow the zones of the drags: a height in the start's zone counts only at the
    // start, and one in the end's zone only at the end. The last position is over an empty slot.
    for (const auto& [where, shape] : shapes) {
        move(roll, where);
        EXPECT_EQ(pointer_shape(roll), shape) << where.x << ", " << where.y;
    }
}

TEST_F(SongEditor, RulerClicksSetTheMarkersAroundASnapCell)
{
    const struct {
        unsigned button;
        long x;
        const char* after;
    } clicks[] = {
        {c_left_button, 26, "768-3072"},   {c_right_button, 100, "768-3264"},
        {c_middle_button, 50, "768-3264"}, {c_right_button, 5, "768-3264"},
        {c_left_button, 200, "6336-7104"}, {c_right_button, 48, "864-1632"},
    };
    // L goes to the start of the snap cell, R to its end: pixel 100 is tick 3200, so R becomes
    // 3264. A marker that passes the other pushes it along at 768 ticks: L at 6336 takes R to
    // 7104. R at 1632 takes L to 864, but R at 192 has no room for that and is refused.
    for (const auto& c : clicks) {
        click(ruler, {c.x, 5}, c.button);
        EXPECT_EQ(markers(), c.after) << c.x;
    }

    // While one button is held, the ruler also gets the presses beside it.
    press(ruler, {5, 5}, c_middle_button);
    click(ruler, {-50, 5}, c_left_button);
    click(ruler, {-50, 5}, c_right_button);
    release(ruler, {-50, 5}, c_middle_button);
    EXPECT_EQ(markers(), "0-1632");

    across.set_value(2);
    const struct {
        int beats, beat_width, snap;
        const char* after;
    } grids[] = {{3, 4, 8, "6408-6480"}, {7, 8, 1, "6048-6720"}, {1, 16, 32, "6464-6465"}};
    // Two units and 10 pixels are tick 6464. An eighth of a 3/4 measure is 72 ticks, so its cell
    // is 6408 to 6480. A thirty-second of a 1/16 measure would be 1.5 ticks and becomes 1.
    for (const auto& grid : grids) {
        set_grid(grid.beats, grid.beat_width, grid.snap);
        click(ruler, {10, 5}, c_left_button);
        click(ruler, {10, 5}, c_right_button);
        EXPECT_EQ(markers(), grid.after);
    }
}

TEST_F(SongEditor, SongTimeEditsChangeEveryPatternAsOneUndoStep)
{
    // Slot 900 is far below the visible rows and must be edited all the same.
    sequence& unseen = pattern(900);
    add_triggers_to(unseen, "3072-3839");
    arrange("0-2303");
    engine->set_left_tick(768);
    engine->set_right_tick(1536);

    const auto song = [&] { return triggers_of(first) + " | " + triggers_of(unseen); };
    // The marked time is 768 ticks, one pass of the pattern, so no offset appears. Collapsing
    // removes it, expanding opens a gap of that length at L, and copying fills the gap with the
    // 768 ticks that followed L.
    for (const auto& [button, after] : {
             std::pair{c_collapse, "0-767 768-1535 | 2304-3071"},
             {c_expand, "0-767 1536-3071 | 3840-4607"},
             {c_copy, "0-767 768-1535 1536-3071 | 3840-4607"},
         }) {
        press_button(button);
        EXPECT_EQ(song(), after) << button;
        EXPECT_TRUE(screen_is_current()) << button;
        // A single press has to restore both patterns.
        press_button(c_undo);
        EXPECT_EQ(song(), "0-2303 | 3072-3839") << button;
    }
}

TEST_F(SongEditor, AnArrangementIsHeardFromTheLeftMarkerAndLoops)
{
    engine->get_master_midi_bus()->set_ppqn(60'000 / c_default_bpm);  // A tick per millisecond.
    // Starts with a pass without time and then plays in steps of 4 ticks, so a length should be a
    // multiple of 4 to be played exactly.
    const auto heard_over = [&](long ticks) {
        pass();
        for (long played = 0; played < ticks; played += 4)
            pass(4);
        return heard();
    };
    pattern(1, "62@200-300", 384);
    pattern(2, "64@0-10");
    drag(roll, at(0), at(768));
    click(roll, at(1600, c_middle, 1));
    drag(roll, at(0, c_middle, 2), at(3000, c_middle, 2));
    // Mutes the third pattern, so its note 64 must be missing from everything heard, though its
    // triggers cover the song.
    click(names, at(0, c_middle, 2));
    click(ruler, {24, 5}, c_left_button);
    // L is at 24 * 32 = 768. Pixel 71 is tick 2272, whose snap cell ends at 2304, so a loop lasts
    // 1536 ticks.
    click(ruler, {71, 5}, c_right_button);

    press_button(c_play);
    EXPECT_EQ(heard_over(2000), "+60 -60 +62 -62");
    press_button(c_stop);

    press_button(c_loop);
    press_button(c_play);
    // Stops 24 ticks into the second round. Note 60 has begun again but not reached its end at 96,
    // so stopping has to send the note-off.
    EXPECT_EQ(heard_over(1560), "+60 -60 +62 -62 +60");
    press_button(c_stop);
    EXPECT_EQ(heard(), "-60");

    press_button(c_loop);
    click(roll, at(0, c_middle, 5));
    tap("space");
    EXPECT_EQ(heard_over(2000), "+60 -60 +62 -62");
    tap("Shift_L+space");
    EXPECT_FALSE(engine->is_running());
}

TEST_F(SongEditor, TheNameColumnOffersTheSlotMenuOfTheRowPressed)
{
    arrange("0-767");
    // The button is let go three rows further down, but the menu stays with the row pressed, and
    // Cut empties slot 0.
    drag(names, at(0), at(0, c_middle, 3), c_right_button);
    choose(open_menu(), {"Cut"});
    EXPECT_FALSE(engine->is_active(0));
    EXPECT_EQ(pixel(names, {20, c_middle}), c_grey);

    // Two rows down, so the second row on the screen is now slot 3.
    wheel(names, at(0), -2);
    // A left click on an empty slot toggles nothing, so the pattern pasted there must not turn out
    // muted.
    click(names, at(0, c_middle, 1));
    click(names, at(0, c_middle, 1), c_right_button);
    EXPECT_EQ(entries(open_menu()), "New|-|Paste|-|Song");
    choose(open_menu(), {"Paste"});
    ASSERT_TRUE(engine->is_active(3));
    EXPECT_EQ(events_of(*engine->get_sequence(3)), "60@0-96");
    EXPECT_FALSE(engine->get_sequence(3)->get_song_mute());
    await_timers();
    EXPECT_EQ(pixel(names, {125, c_song_row_height + 15}), c_white);
}

TEST_F(SongEditor, TheWheelScrollsRowsWithinTheSlots)
{
    // The integer division counts whole rows only, so the last slot is fully visible at this
    // value.
    const double last = c_slots - roll.get_height() / c_song_row_height;
    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{&roll, &names}) {
        down.set_value(1);
        wheel(*view, {50, 50}, 3);
        // Three steps up from row 1 stop at 0. The same holds at the other end, one row short of
        // the last position.
        EXPECT_EQ(down.get_value(), 0);
        wheel(*view, {50, 50}, -2);
        EXPECT_EQ(down.get_value(), 2);
        down.set_value(last - 1);
        wheel(*view, {50, 50}, -3);
        EXPECT_EQ(down.get_value(), last);
    }
    EXPECT_EQ(across.get_value(), 0);
    // The wheel must not pass for a press, which would add a trigger to the first row.
    EXPECT_EQ(triggers_of(first), "");

    editor.resize(1000, 800);
    settle();
    EXPECT_GT(roll.get_height(), 700);
    // The taller window shows more rows, so the old position at the end has to be pulled back to
    // keep within the slots.
    EXPECT_EQ(down.get_value(), c_slots - roll.get_height() / c_song_row_height);
    EXPECT_EQ(across.get_page_size(), roll.get_width() / 96);
}

TEST_F(SongEditor, TheBarHoldsItsControlsInOrder)
{
    EXPECT_EQ(editor.get_title(), "Song Editor");
    int previous_x = 0;
    for (const char* tooltip : {c_stop, c_play, c_loop, c_beats_tip, c_beat_width_tip, c_snap_tip,
                                c_undo, c_collapse, c_expand, c_copy}) {
        const int x = with_tooltip(editor, tooltip).get_allocation().get_x();
        // Each control must lie to the right of the one before. std::exchange() hands over the
        // earlier position while storing the new one.
        EXPECT_GT(x, std::exchange(previous_x, x)) << tooltip;
    }

    for (const auto& [tooltip, choices] : {
             std::pair{c_beats_tip, "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"},
             {c_beat_width_tip, "1|2|4|8|16"},
             {c_snap_tip, "1/1|1/2|1/4|1/8|1/16|1/32"},
         }) {
        press_button(tooltip);
        EXPECT_EQ(entries(open_menu()), choices);
        // Closes the menu, so that the next round finds its own.
        tap("Escape");
    }
    EXPECT_EQ(readouts(), "4 4 1/8");
}

TEST_F(SongEditor, ClosingKeepsTheSettingsAndOpeningMakesRoomForTheSong)
{
    EXPECT_EQ(across.get_upper(), 256);
    press_button(c_grow);
    EXPECT_EQ(across.get_upper(), 288);
    set_grid(7, 8, 16);
    press_button(c_loop);
    across.set_value(5);
    down.set_value(40);

    close(editor);
    EXPECT_TRUE(windows().empty());
    add_triggers_to(pattern(40), "0-9300 15360-15400");
    // Lets the timers run with the editor closed, as they must not depend on an open window.
    await_timers();
    open();

    EXPECT_EQ(readouts(), "7 8 1/16");
    EXPECT_TRUE(engine->m_looping);
    // The room is sized anew from the song, not kept from the grown range: the last tick, 15400,
    // is in unit 15400 / 3072 = 5.
    EXPECT_EQ(across.get_upper(), 256 + 5);
    // The scroll position is kept: the first row is slot 40 and the left edge tick 5 * 3072 =
    // 15360, where the second trigger begins. The click below therefore selects that one.
    EXPECT_EQ(pixel(roll, {0, c_middle}), c_black);
    click(roll, at(0));
    tap("Delete");
    EXPECT_EQ(triggers_of(*engine->get_sequence(40)), "0-9300");
}
