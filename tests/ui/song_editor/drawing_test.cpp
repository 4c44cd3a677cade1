/*
 * Checks what the song editor draws by reading pixels back from its three canvases: the names, the
 * roll and the ruler. A typical test changes patterns, markers or the play position through the
 * engine, brings the editor up to date with a refresh, a timer or a reopening, and compares rows,
 * columns or texts with expected ones. The fixture's helpers narrow a picture to one line or to
 * the first row. Scrolling is state that these helpers share, so a picture depends on the last
 * value set.
 */
#include "support/song_editor_rig.hpp"

#include <ctime>
#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

// A pixel is 32 ticks and a scroll unit 96 pixels, or 3072 ticks. Tick 3200 is thus at column 100
// unscrolled and at column 4 after one unit.
constexpr long c_unit_pixels = c_song_scroll_unit / c_song_ticks_per_pixel;
constexpr auto c_inverse = font::Color::white_on_black;

struct SongPicture : song_editor_rig, testing::Test {
    /// Keeps the play line out of the pictures.
    SongPicture() { play_at(-c_song_scroll_unit); }

    // Writes the engine's position directly, without playing. The line follows only when a timer
    // runs, so a picture taken without the wait could still show the old position.
    void play_at(long tick)
    {
        engine->m_current_tick = tick;
        await_timers();
    }

    /// The columns in which one line of a widget has a colour, given as in picture().
    static std::vector<long> columns(Gtk::Widget& widget, long y, char colour, long width = 0)
    {
        // A width of 0 stands for the whole widget. The area is one pixel high, so its picture has
        // a single row, and a column is an index into that row.
        const std::string line =
            picture(widget, {0, y, width > 0 ? width : widget.get_width(), 1}).front();
        std::vector<long> found;
        for (long x = 0; x < std::ssize(line); ++x) {
            if (line[x] == colour)
                found.push_back(x);
        }
        return found;
    }

    rows first_row(long x, long width) { return picture(roll, {x, 0, width, c_song_row_height}); }

    // Leaves the roll scrolled to the unit, which affects later calls of first_row() and columns()
    // too.
    rows first_row_from(long unit, long width)
    {
        across.set_value(static_cast<double>(unit));
        return first_row(0, width);
    }
};

}  // namespace

TEST_F(SongPicture, TriggersShowHandlesPassesAndNotesCutToTheirBox)
{
    // Notes read as pitch@start-end, with one end left out for the last two. Such a note is drawn
    // two pixels wide at the end it has: 66 starts at 576 / 32 = 18, less the trigger's 3 pixels
    // of offset, so at column 15.
    sequence& p = pattern(0, "60@0-384 72@384-700 66@576- 63@-128");
    // Triggers read as start-end+offset, with a star for a selected one. The offset of 96 ticks
    // moves the notes 3 pixels left, so the first pass ends at column (768 - 96) / 32 = 21, where
    // the dotted line stands.
    add_triggers_to(p, "192-1343+96 *1536-1919");
    refresh();
    const rows expected{
        ". . . . . . . . . . . . . . . . . . . . . . . . . . . .",
        "#####################################     #############",
        "#  #                                #     #..#........#",
        "#  #                                #     #..#........#",
        "####                                #     ####........#",
        "#        ##########  :           ####     #...........#",
        "#                    :              #     #...........#",
        "#                    :              #     #...........#",
        "#                    :              #     #...........#",
        "#                    :              #     #...........#",
        "#                    :              #     #...........#",
        "#                    :              #     #...........#",
        "#              ##    :              #     #...........#",
        "#                    :              #     #...........#",
        "#                    :              #     #...........#",
        "###                  :   ##         #     #...##......#",
        "#                    :              #     #...........#",
        "#                                   #     #...........#",
        "##########           ################     #############",
        "#                                #  #     #........#..#",
        "#                                #  #     #........#..#",
        "#####################################     #############",
    };
    // The picture starts at 192 / 32 = 6, the first trigger's left edge. The second starts at 1536
    // / 32 - 6 = 42.
    EXPECT_EQ(first_row(6, 55), expected);
}

TEST_F(SongPicture, TheGridHasSolidMeasuresAndDottedBeats)
{
    // A 7/8 measure is 672 ticks or 21 pixels. Unit 1 hides 96 pixels, four measures and 12 pixels
    // more, so the next line is at 21 - 12 = 9. A 10/16 beat would be only 1.5 pixels; lines come
    // 6 pixels apart instead and start afresh at each measure, hence 12 and then 15.
    const struct {
        int beats, beat_width, unit;
        std::vector<long> measures, beats_too;
    } grids[] = {
        {4, 4, 0, {0, 24}, {0, 6, 12, 18, 24, 30, 36}},
        {7, 8, 1, {9, 30}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39}},
        {10, 16, 0, {0, 15, 30}, {0, 6, 12, 15, 21, 27, 30, 36}},
        {16, 1, 0, {0}, {0, 24}},
    };
    engine->set_left_tick(100 * c_song_scroll_unit);
    for (const auto& grid : grids) {
        SCOPED_TRACE(testing::Message{} << grid.beats << "/" << grid.beat_width);
        set_grid(grid.beats, grid.beat_width, 8);
        across.set_value(grid.unit);
        EXPECT_EQ(columns(roll, 5 * c_song_row_height + 1, '.', 40), grid.measures);
        EXPECT_EQ(columns(roll, 5 * c_song_row_height + 2, '.', 40), grid.beats_too);
        EXPECT_EQ(columns(ruler, 12, '.', 40), grid.measures);
    }
}

TEST_F(SongPicture, MeasuresReachTheRightEdgeWhenTheFirstIsCut)
{
    set_grid(16, 1, 8);
    across.set_value(3);
    // A 16/1 measure is 384 pixels and the scroll hides 288, which leaves the second measure at 96
    // and the third at 480. The line at 0 has scrolled out, so drawing must start from a measure
    // left of the view.
    const std::vector<long> measures{96, 480};
    EXPECT_EQ(columns(roll, 1, '.'), measures);
    EXPECT_EQ(columns(ruler, 12, '.'), measures);
    EXPECT_TRUE(shows_text(ruler, {482, 0}, "3"));
}

TEST_F(SongPicture, ScrollingOnlyShiftsThePicture)
{
    // Boxes, handles, passes and notes that end or begin within a few pixels of the left edges.
    const char* const arrangements[] = {
        "0-99999+17",           "*1000-3071 3072-6100+700", "100-3040 6200-9300+3",
        "3000-3010 *6090-6143", "0-2975+50 3050-9215+2999",
    };
    // None of the lengths is a multiple of 32, so passes begin at varying places within a pixel.
    // Rounding relative to the scrolled edge instead of the song's start would show as a shift.
    for (const long length : {48L, 50L, 777L, 5000L}) {
        for (const char* triggers : arrangements) {
            SCOPED_TRACE(testing::Message{} << triggers << " of length " << length);
            engine->delete_sequence(0);
            sequence& p = pattern(0, "60@0-20 61@47- 70@30-47 65@40-4999 64@700-776", length);
            p.verify_and_link();
            add_triggers_to(p, triggers);
            refresh();

            const long width = 2 * c_unit_pixels;
            for (const long unit : {1, 2, 3}) {
                across.set_value(0);
                // The reference is taken unscrolled, as far to the right as the scroll will move
                // it. At unit 3 it reaches to column 480, which the roll must be wide enough to
                // show.
                const rows unscrolled = first_row(unit * c_unit_pixels, width);
                EXPECT_EQ(first_row_from(unit, width), unscrolled) << unit;
            }
        }
    }
}

TEST_F(SongPicture, TheLongestTriggerLooksTheSameAtItsEndAsAtItsStart)
{
    // std::clock() counts the processor time of this process, so a busy machine or an idle wait
    // does not use up the limit below.
    const std::clock_t start = std::clock();
    for (int slot = 0; slot < 16; ++slot)
        pattern(slot, "60@0-10 72@32-40", c_min_pattern_length)
            .add_trigger(0, c_max_tick + 1, 0, false);
    // Opening fits the scroll range to the song. Without it the adjustment would clamp the far
    // positions set below.
    open();
    const long last_unit = c_max_tick / c_song_scroll_unit;
    // Unit 1 leaves out the trigger's left edge at tick 0, and a view ten units before the last
    // one ends before the trigger does. Both therefore show nothing but passes.
    const rows early = first_row_from(1, roll.get_width());
    EXPECT_EQ(first_row_from(last_unit - 10, roll.get_width()), early);

    // This is unit 699050. A unit holds four measures of 768 ticks, so the number at its left is
    // 699050 * 4 + 1 = 2796201.
    across.set_value(last_unit);
    EXPECT_EQ(std::ssize(columns(roll, 1, '#')), (c_max_tick + 1) % c_song_scroll_unit / 32 + 1);
    EXPECT_TRUE(shows_text(ruler, {2, 0}, "279"));  // Measure 2796201, until the next covers it.

    // Visiting all forty-five million passes for each picture takes far more processor time.
    EXPECT_LT(std::clock() - start, 5 * CLOCKS_PER_SEC);
}

TEST_F(SongPicture, TheLongestPatternShowsItsNotesWhereTheyAre)
{
    sequence& p = pattern(0, "60@2147481700-2147482700", c_max_tick);
    p.add_trigger(0, c_max_tick + 1, 0, false);
    open();
    await_timers();
    EXPECT_EQ(columns(roll, 18, '#'), std::vector<long>{0});

    across.set_value(c_max_tick / c_song_scroll_unit);
    // The view begins at tick 699050 * 3072 = 2147481600, with the note from 100 ticks in. Reading
    // 50 columns keeps the trigger's closing edge out of the result.
    const std::vector<long> inked = columns(roll, 18, '#', 50);
    ASSERT_FALSE(inked.empty());
    EXPECT_EQ(inked.front(), 2);
    EXPECT_EQ(inked.back(), 33);
}

TEST_F(SongPicture, WhatLiesFarOutsideNeverWrapsIntoView)
{
    const rows empty = first_row(0, roll.get_width());
    // The distance in ticks after which a pixel position cut to 16 bits would repeat.
    const long wrap_ticks = 65536 * c_song_ticks_per_pixel;
    sequence& p = pattern(0, "60@0-96");
    // Seen from unit 682, at pixel 65472, the triggers lie at 288 - 65472 = -65184 and 131360 -
    // 65472 = 65888. Cut to 16 bits, both would land in view at column 352. The L marker and the
    // play line are put at the same two distances.
    for (const long start : {3 * c_song_scroll_unit, 2 * wrap_ticks + 3 * c_song_scroll_unit})
        p.add_trigger(start, c_ticks_per_whole, 0, false);
    engine->set_left_tick(3 * c_song_scroll_unit);
    play_at(2 * wrap_ticks + 3 * c_song_scroll_unit);
    open();

    EXPECT_EQ(first_row_from(wrap_ticks / c_song_scroll_unit, roll.get_width()), empty);
    EXPECT_TRUE(columns(ruler, 12, '#').empty());
}

TEST_F(SongPicture, ThePlayLineMovesWithoutATraceAndSurvivesRedraws)
{
    sequence& p = pattern(0, "60@0-96");
    add_triggers_to(p, "0-767");
    await_timers();
    const rect area{0, 0, 200, roll.get_height()};
    const rows without_line = picture(roll, area);
    const auto with_line = [&](long x) {
        // The copy is made from the picture without a line, so a remnant of the line at an earlier
        // place fails the comparison.
        rows lined = without_line;
        for (std::string& row : lined)
            row[x] = '#';
        return lined;
    };

    // These ticks are columns 0, 10 and 100. The first lies on the trigger's edge and the second
    // inside its box, which must both reappear when the line moves on.
    for (const long tick : {0, 330, 3200}) {
        play_at(tick);
        EXPECT_EQ(picture(roll, area), with_line(tick / 32));
    }
    // Makes the pattern draw itself again while the line stays where it is.
    p.set_dirty();
    await_timers();
    EXPECT_EQ(picture(roll, area), with_line(100));
    across.set_value(1);
    EXPECT_EQ(columns(roll, 100, '#'), std::vector<long>{4});
}

TEST_F(SongPicture, ChangesFromElsewhereShowAtTheNextTimer)
{
    const rows empty = first_row(0, 100);
    sequence& p = pattern(0);
    add_triggers_to(p, "0-767");
    await_timers();
    // Columns 0 and 24 are the edges of the box, 21 to 23 the handle at its end. The note added
    // below takes columns 64 / 32 = 2 and 100 / 32 = 3.
    EXPECT_EQ(columns(roll, 18, '#'), (std::vector<long>{0, 21, 22, 23, 24}));

    add_to(p, "60@64-100");
    p.set_name("Bass");
    await_timers();
    EXPECT_EQ(columns(roll, 18, '#'), (std::vector<long>{0, 2, 3, 21, 22, 23, 24}));
    EXPECT_TRUE(shows_text(names, {17, 2}, "Bass "));

    engine->mute_all_tracks();
    await_timers();
    EXPECT_EQ(pixel(names, {140, 18}), c_black);

    engine->clear_all();
    await_timers();
    EXPECT_EQ(first_row(0, 100), empty);
    EXPECT_EQ(pixel(names, {20, 5}), c_grey);
}

TEST_F(SongPicture, AnyExposureBringsTheWholeOfEachCanvasUpToDate)
{
    sequence& p = pattern(5);
    // Draws the new pattern first, so that just the changes below are outstanding. No timer is
    // awaited after them: the exposure alone has to bring them in.
    await_timers();
    p.set_song_mute(true);
    add_triggers_to(p, "768-1535");
    engine->set_left_tick(960);
    // One pixel of each canvas is exposed, while the pixels checked lie far from it.
    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{&names, &roll, &ruler})
        view->queue_draw_area(0, 0, 1, 1);
    EXPECT_EQ(pixel(names, {140, 5 * c_song_row_height + 18}), c_black);
    EXPECT_EQ(pixel(roll, at(768, 10, 5)), c_black);
    EXPECT_TRUE(shows_text(ruler, {31, 9}, "L", c_inverse, 9));
}

TEST_F(SongPicture, TheNameColumnDescribesEachSlot)
{
    sequence& p = pattern(992);
    p.set_name("A name of %s twenty.");
    p.set_midi_bus(1);
    p.set_midi_channel(9);
    p.set_bpm(7);
    p.set_bw(8);
    // The arrow has no Latin-1 character and is shown as \x7F, while the umlaut becomes \xF6.
    pattern(993).set_name("Flöte→");
    down.set_value(992);

    EXPECT_EQ(names.get_width(), 144);
    // The number of the set, 992 / 32 = 31, is written beside the first of its 32 slots.
    EXPECT_TRUE(shows_text(names, {2, 2}, "31", c_inverse));
    // The name is cut or filled up to 14 characters. The channel is shown counted from 1, so 9
    // appears as 10.
    EXPECT_TRUE(shows_text(names, {17, 2}, "A name of %s t   10"));
    EXPECT_TRUE(shows_text(names, {17, 12}, "1-10 7/8 "));
    EXPECT_TRUE(shows_text(names, {17, 24}, "Fl\xF6te\x7F            1"));
    EXPECT_EQ(columns(names, 23, '#'), (std::vector<long>{0, 14, 134}));
    EXPECT_EQ(columns(names, 45, '.').size(), 129U);

    for (const bool muted : {true, false}) {
        click(names, {5, 30});
        EXPECT_EQ(engine->get_sequence(993)->get_song_mute(), muted);
        EXPECT_TRUE(
            shows_text(names, {137, 24}, "M", muted ? c_inverse : font::Color::black_on_white));
        EXPECT_EQ(pixel(names, {140, 40}), muted ? c_black : c_white);
    }

    down.set_value(c_slots - 2);
    EXPECT_EQ(columns(names, 44, '#').size(), 144U);
    EXPECT_EQ(columns(names, 66, '.').size(), 144U);
}

TEST_F(SongPicture, TheRulerNumbersMeasuresAndEnclosesTheMarkedTime)
{
    EXPECT_EQ(ruler.get_height(), 18);
    click(ruler, {30, 5}, c_left_button);
    // Pixel 130 is tick 4160, in the snap cell from 4128 to 4224. R marks the end of the cell,
    // pixel 132, with its letter left of it at 127. One unit further on the letter is at 127 - 96
    // = 31.
    click(ruler, {130, 5}, c_right_button);
    EXPECT_TRUE(shows_text(ruler, {2, 0}, "1"));
    // Measure 10 starts at 9 * 24 = 216 pixels, and numbers stand two pixels to the right of their
    // line.
    EXPECT_TRUE(shows_text(ruler, {218, 0}, "10"));
    EXPECT_TRUE(shows_text(ruler, {31, 9}, "L", c_inverse, 9));
    EXPECT_TRUE(shows_text(ruler, {127, 9}, "R", c_inverse, 9));

    across.set_value(1);
    EXPECT_TRUE(shows_text(ruler, {2, 0}, "5"));
    EXPECT_TRUE(shows_text(ruler, {31, 9}, "R", c_inverse, 9));
}
