/*
 * Checks the pattern editor's drawing pixel by pixel, in the roll, the event strip, the value
 * lane, the keyboard and the ruler. A test opens a pattern given as text, acts on the editor or
 * the pattern, and compares pixels, often as strips with one letter each, with what it expects.
 * Where a timer does the drawing, await_timers() has to come before the comparison. At the default
 * zoom a pixel is two ticks, and a row of the roll is eight pixels high.
 */
#include "editor_rig.hpp"

namespace {

struct Drawing : editor_rig {
    /// Pixels a step apart, in the letters of picture().
    static std::string pixels(Gtk::Widget& view, point from, point step, int count)
    {
        // Reads one pixel at a time, so the step can go in any direction: {0, -8} climbs the roll
        // by one note per letter.
        std::string line;
        for (int i = 0; i < count; ++i)
            line += across(view, {from.x + i * step.x, from.y + i * step.y}, 1);
        return line;
    }

    static std::string across(Gtk::Widget& view, point from, int count)
    {
        return picture(view, {from.x, from.y, count, 1}).front();
    }

    static std::string down(Gtk::Widget& view, point from, int count)
    {
        return pixels(view, from, {0, 1}, count);
    }

    /// Odd, so that it passes between the dots of the grid.
    long middle_of(int note) const { return y_at(note) + 3; }
};

}  // namespace

TEST_F(Drawing, NotesShowTheirKindAndSelection)
{
    // 14 / 2 = 7 and 30 / 2 = 15, so the first note covers columns 7 to 14, which are letters 1 to
    // 8 of a strip from column 6. The letter o fills a selected note. A start without an end still
    // gets a mark.
    open("60@14-30 *61@14-30 62@14-20 63@14- 64@-14 65@14-15");
    EXPECT_EQ(across(roll(), {6, middle_of(60)}, 10), " #     ## ");
    EXPECT_EQ(across(roll(), {6, middle_of(61)}, 10), " #ooooo## ");
    EXPECT_EQ(across(roll(), {6, middle_of(62)}, 6), " ###  ");
    EXPECT_EQ(across(roll(), {6, middle_of(63)}, 6), " #    ");
    EXPECT_EQ(across(roll(), {6, middle_of(64)}, 6), "   ## ");
    EXPECT_EQ(across(roll(), {6, middle_of(65)}, 3), " # ");
    EXPECT_EQ(down(roll(), {8, y_at(61)}, 9), ". #oo## .");
}

TEST_F(Drawing, NoNoteInViewIsInvisible)
{
    // The view begins at tick 200000, so both ends of the first note are far away. At 1:32 the
    // second note starts (200096 - 200000) / 32 = 3 pixels in.
    open("60@0-400000 62@200096-", 1000 * c_ticks_per_whole);
    ticks_bar().set_value(200'000);
    for (const long x : {0, 300, roll().get_width() - 1})
        EXPECT_EQ(down(roll(), {x, y_at(60) + 2}, 5), "#  ##") << "it starts and ends far outside";

    editor->set_zoom(32);
    EXPECT_EQ(across(roll(), {3, middle_of(62)}, 2), "# ");
}

TEST_F(Drawing, TheGridMarksBarsBeatsAndSnap)
{
    open("", 2 * c_ticks_per_whole);
    const auto lines = [this](Gtk::Widget& view) {
        std::string found;
        for (const long tick : {768, 192, 48, 12, 14})
            found += down(view, {x_at(tick), 2}, 2) + "|";
        return found;
    };
    EXPECT_EQ(lines(roll()), "##|==|= |. |  |");
    EXPECT_EQ(lines(strip()), "##|..|. |. |  |");

    editor->set_snap(96);
    // A bar now lasts 3 * 192 = 576 ticks, so 768 is a mere beat, and 48 is no multiple of the
    // snap of 96 and gets the same mark as 12.
    editor->set_bpm(3);
    EXPECT_EQ(lines(roll()), "==|==|. |. |  |");
}

TEST_F(Drawing, RowsOutsideTheScaleAreShaded)
{
    open("");
    const auto upward_from_c = [this] { return pixels(roll(), {3, middle_of(60)}, {0, -8}, 12); };
    EXPECT_EQ(upward_from_c(), "            ");
    editor->set_scale(c_scale_major);
    EXPECT_EQ(upward_from_c(), " . .  . . . ");
    editor->set_scale(c_scale_minor);
    editor->set_key(2);
    EXPECT_EQ(upward_from_c(), " . .  . .  .");

    make_tall();
    // The scale has to go on below note 0: one row down is a B, which D minor lacks, and the next
    // a B flat, which it has.
    EXPECT_EQ(pixels(roll(), {3, middle_of(0)}, {0, 8}, 3), " . ") << "on below the lowest note";
}

TEST_F(Drawing, TheBackgroundPatternLiesBehindForAsLongAsItExists)
{
    pattern(5, "*60@14-22 62@14-22");
    open("62@14-20");
    editor->set_background_sequence(5);
    EXPECT_EQ(across(roll(), {7, middle_of(60)}, 5), "==== ");
    // The pattern's own note covers columns 7 to 9, and the longer one behind it shows in column
    // 10.
    EXPECT_EQ(across(roll(), {7, middle_of(62)}, 5), "###= ");

    engine->delete_sequence(5);
    roll().redraw();
    EXPECT_EQ(across(roll(), {7, middle_of(60)}, 5), "     ");
}

TEST_F(Drawing, AnEditShowsInAllViewsAndTellsTheOtherWindows)
{
    open("");
    await_timers();
    click(roll(), at(100, 60));
    await_timers();
    EXPECT_EQ(across(roll(), {48, middle_of(60)}, 2), "# ");
    EXPECT_EQ(across(strip(), {48, 5}, 6), "#  ## ");
    // The new note has velocity 100, whose bar begins at row 128 - 100 = 28.
    EXPECT_EQ(down(lane(), {48, 27}, 2), " #");

    // Asking clears the flag, so the check below sees only what the second click sets.
    seq().is_dirty_main();
    click(roll(), at(110, 60));
    await_timers();
    EXPECT_EQ(across(roll(), {48, middle_of(60)}, 2), "#o");
    EXPECT_EQ(across(strip(), {48, 5}, 6), "#oo## ");
    EXPECT_TRUE(seq().is_dirty_main());

    click(with_tooltip(*editor, "Undo."));
    EXPECT_EQ(across(roll(), {48, middle_of(60)}, 2), "  ");
    EXPECT_EQ(down(lane(), {48, 27}, 2), "  ");
}

TEST_F(Drawing, ThePlayLineMovesAndLeavesNoTrace)
{
    open("*60@0-46");
    // Tick 768 + 18 wraps round to 18, which is column 9. At 0 the line is outside the strip, and
    // the note must be whole again.
    for (const auto& [tick, line] : {std::pair{16, "o#oo"}, {768 + 18, "oo#o"}, {0, "oooo"}}) {
        seq().set_orig_tick(tick);
        await_timers();
        EXPECT_EQ(across(roll(), {7, middle_of(60)}, 4), line);
    }
}

TEST_F(Drawing, BoxesFollowThePointerAndLeaveNoTrace)
{
    open("*60@48-90");
    const auto box_corner = [this](long x, int note) {
        await_timers();
        return pixel(roll(), {x, y_at(note) + 1}) == c_black &&
               pixel(roll(), {x - 1, y_at(note) + 8}) == c_black;
    };
    press(roll(), at(60, 60));
    move(roll(), at(160, 64));
    // The pointer moved 100 ticks, which snaps to 96: the note would start at 48 + 96 = 144,
    // column 72, and is 42 ticks or 21 pixels long.
    EXPECT_TRUE(box_corner(72 + 21, 64)) << "moving";
    move(roll(), at(210, 66));
    EXPECT_TRUE(box_corner(96 + 21, 66));
    EXPECT_FALSE(box_corner(72 + 21, 64));
    release(roll(), at(60, 60));

    tap("Control_L+c Control_L+v");
    move(roll(), at(400, 70));
    EXPECT_TRUE(box_corner(192 + 21, 70)) << "pasting";
    click(roll(), at(500, 50));
    EXPECT_FALSE(box_corner(192 + 21, 70));

    for (const int zoom : {1, c_default_zoom}) {
        open("*60@48-90");
        editor->set_zoom(ticks_per_pixel = zoom);
        press(roll(), at(86, 60));
        move(roll(), at(126, 60));
        EXPECT_TRUE(box_corner(x_at(130), 60)) << "growing at 1:" << zoom;
        release(roll(), at(86, 60));
    }

    // The second button starts a move, which changes nothing that would have the roll redrawn.
    key_down("Control_L");
    // The band starts at tick 202, so its side stands in column 101 at the default zoom with which
    // the loop ended.
    press(roll(), at(202, 64), c_right_button);
    key_up("Control_L");
    move(roll(), at(60, 60));
    await_timers();
    EXPECT_EQ(pixel(roll(), {101, middle_of(63)}), c_black) << "band";
    seq().set_orig_tick(600);
    press(roll(), at(60, 60));
    await_timers();
    EXPECT_EQ(pixel(roll(), {101, middle_of(63)}), c_white);
}

TEST_F(Drawing, TheKeyboardLabelsTheKeyAndFollowsThePointer)
{
    open("");
    const auto upward_from_c = [this] { return pixels(keys(), {25, middle_of(60)}, {0, -8}, 12); };
    EXPECT_EQ(upward_from_c(), " # #  # # # ");
    hover(roll(), at(100, 61));
    EXPECT_EQ(upward_from_c(), " . #  # # # ");
    hover(keys(), {25, middle_of(64)});
    EXPECT_EQ(upward_from_c(), " # #. # # # ");
    move(lane(), {5, 5});
    EXPECT_EQ(upward_from_c(), " # #  # # # ");

    EXPECT_TRUE(shows_text(keys(), {2, y_at(60) - 1}, " C4"));
    editor->set_key(1);
    rows_bar().set_value(128);
    EXPECT_TRUE(shows_text(keys(), {2, y_at(13) - 1}, "C#0"));
    EXPECT_TRUE(shows_text(keys(), {2, y_at(1) - 1}, "C#1")) << "the lowest octave has no sign";
}

TEST_F(Drawing, TheRulerNumbersBarsAndMarksTheEnd)
{
    open("");
    EXPECT_TRUE(shows_text(ruler(), {385, 9}, "END", font::Color::white_on_black, 9));
    editor->set_measures(64);
    EXPECT_TRUE(shows_text(ruler(), {384 + 2, 0}, "2"));

    ticks_bar().set_value(11 * 768 - 100);
    // Bar 12 starts at 11 * 768, which is 100 ticks or 50 pixels right of the view's edge.
    EXPECT_TRUE(shows_text(ruler(), {50 + 2, 0}, "12"));

    ticks_bar().set_value(0);
    editor->set_zoom(32);
    // A bar is 768 / 32 = 24 pixels wide here, and only every fourth one gets a line. With three
    // beats it shrinks to 18 pixels, and every fifth gets one.
    EXPECT_EQ(pixels(ruler(), {0, 12}, {24, 0}, 9), "#   #   #");
    EXPECT_TRUE(shows_text(ruler(), {96 + 2, 0}, "5"));
    editor->set_bpm(3);
    EXPECT_EQ(pixels(ruler(), {0, 12}, {18, 0}, 11), "#    #    #");
}

TEST_F(Drawing, TheLaneShowsTheValuesOfOneKind)
{
    const auto expect_number = [this](const std::string& digits) {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(
                shows_text(lane(), {13, 103 + 8 * i}, {digits[i]}, font::Color::black_on_white, 8));
    };
    // Ticks 20 and 21 share column 10. The pitch wheel's height comes from its second data byte,
    // so 40 stands above 7, while the number shown is that of the later event. The B0 event
    // belongs to neither kind chosen below.
    open("C0:105:0@20 E0:3:40@20 E0:3:7@21 B0:7:90@20");
    editor->set_data_type({c_program_change});
    EXPECT_EQ(down(lane(), {10, 128 - 105 - 1}, 2), " #");
    EXPECT_EQ(across(lane(), {9, 60}, 4), " ## ");
    expect_number("105");

    editor->set_data_type({c_pitch_wheel});
    EXPECT_EQ(down(lane(), {10, 128 - 40 - 1}, 2), " #") << "the taller of two in one column";
    expect_number("  7");

    press(lane(), {100, 50});
    move(lane(), {200, 50});
    EXPECT_EQ(pixel(lane(), {150, 50}), c_black);
    release(lane(), {200, 50});
    EXPECT_EQ(pixel(lane(), {150, 50}), c_white);
}
