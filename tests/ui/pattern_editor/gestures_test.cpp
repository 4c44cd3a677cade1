/*
 * Plays mouse and keyboard gestures into a pattern editor and compares the pattern's events,
 * written as text, with what each gesture should leave. Table tests hand rows to check(), which
 * gives each row a fresh pattern and editor, runs its gesture and then counts the undo steps. The
 * helpers build gestures as closures that run later, so places are worked out from the scroll
 * position of that moment. Rows of a table still share some settings that editors remember, so
 * their order can matter. The other tests open the editor themselves and look at pointer shapes,
 * scrolling, playback and the notes sent.
 */
#include "editor_rig.hpp"

namespace {

// One table row. In the event texts a star marks a selected event, a note reads key@start-end, and
// other events read status:data@tick. undo_steps is the number of undo steps that must be left
// once the gesture is over.
struct edit {
    const char* name;
    std::string before;
    std::function<void()> gesture;
    std::string after;
    int undo_steps;
};

struct Gestures : editor_rig {
    /// Makes each edit in an editor of its own, then undoes it step by step.
    void check(const std::vector<edit>& edits, event_kind kind = {})
    {
        for (const edit& e : edits) {
            SCOPED_TRACE(e.name);
            // An older undo step, by which to tell where the gesture's steps end.
            const std::string oldest = "*A0:1:1@1";
            // The undo step is pushed while the marker event is in the pattern, and the marker is
            // then removed. That leaves an empty pattern with one known step at the bottom of its
            // undo list. The length of four whole notes, 3072 ticks, gives the tables room to
            // scroll to tick 1000.
            fresh_pattern(oldest, 4 * c_ticks_per_whole).push_undo();
            seq().mark_selected();
            seq().remove_marked();
            add_to(seq(), e.before);
            open();
            // A new editor takes over the remembered snap and zoom, so both are set again for each
            // row. Note length and scale are not, and a row that changes them also changes them
            // for the rows after it.
            editor->set_data_type(kind);
            editor->set_zoom(ticks_per_pixel);
            editor->set_snap(48);

            e.gesture();
            EXPECT_EQ(events(), e.after);

            for (int step = 0; step < e.undo_steps; ++step)
                seq().pop_undo();
            // With no step to take back there is no earlier state to compare: the row may have
            // changed only the selection, or changed values without an undo step.
            if (e.undo_steps > 0) {
                EXPECT_EQ(events(), unselected(e.before));
            }
            // One more pop must bring back the marker. If the gesture had pushed a step too many,
            // this would still show one of its own states; with a step too few, the comparison
            // above would already have met the marker.
            seq().pop_undo();
            EXPECT_EQ(events(), unselected(oldest));
        }
    }

    // Undo is expected to bring events back without their selection, so the stars are dropped
    // before comparing.
    static std::string unselected(std::string events)
    {
        std::erase(events, '*');
        return events;
    }

    // The gesture is copied into the closure but the key only as a pointer, so pass a literal.
    // Calls can be nested: control(shift(band)) presses Ctrl first and lets it go last.
    static std::function<void()> holding(const char* key, const std::function<void()>& gesture)
    {
        return [=] {
            key_down(key);
            gesture();
            key_up(key);
        };
    }

    static std::function<void()> control(const std::function<void()>& gesture)
    {
        return holding("Control_L", gesture);
    }

    static std::function<void()> shift(const std::function<void()>& gesture)
    {
        return holding("Shift_L", gesture);
    }

    // The path must hold at least one point, because its first is pressed and its last released. A
    // single point makes a click with a move on the spot.
    static void stroke(Gtk::Widget& view, const std::vector<point>& path, unsigned button)
    {
        press(view, path.front(), button);
        for (const point p : path)
            move(view, p);
        release(view, path.back(), button);
    }

    /// Presses at the first tick and note, passes the others and lets go at the last.
    std::function<void()> in_roll(const std::vector<std::pair<long, int>>& places,
                                  unsigned button = c_left_button)
    {
        // Positions are computed when the gesture runs, so earlier steps may scroll the view. With
        // the bar at 1000 and two ticks per pixel, tick 1210 lies at x 105.
        return [=, this] {
            std::vector<point> path;
            for (const auto& [tick, note] : places)
                path.push_back(at(tick, note));
            stroke(roll(), path, button);
        };
    }

    std::function<void()> in_strip(const std::vector<long>& ticks, unsigned button = c_left_button)
    {
        return [=, this] {
            std::vector<point> path;
            for (const long tick : ticks)
                path.push_back({x_at(tick), 8});
            stroke(strip(), path, button);
        };
    }

    /// Drags from one tick and value to another.
    std::function<void()> in_lane(long tick1, int value1, long tick2, int value2)
    {
        // The lane has one pixel line for each value with 127 at the top, so value 100 is at y 27.
        // A value over 127 gives a negative y, above the view.
        return [=, this] {
            drag(lane(), {x_at(tick1), 127 - value1}, {x_at(tick2), 127 - value2});
        };
    }

    /// The middle button does nothing but give a view the keyboard.
    template <typename View>
    std::function<void()> typing(const char* keys)
    {
        // Blanks separate the strokes and a plus joins keys held together, as in "Delete
        // Control_L+z". The click comes first because keys go to the view that has the focus.
        return [=, this] {
            click(find<View>(*editor), {300, 4}, c_middle_button);
            tap(keys);
        };
    }

    std::function<void()> tool(const std::vector<std::string>& path)
    {
        return [=, this] { choose(menu("Tools."), path); };
    }

    std::function<void()> choosing(const char* tooltip, const char* label)
    {
        return [=, this] { choose(menu(tooltip), {label}); };
    }

    // The comma fold runs the gestures strictly from left to right, and the closure holds copies,
    // so temporaries can be passed.
    static std::function<void()> steps(const auto&... gestures)
    {
        return [=] { (gestures(), ...); };
    }
};

constexpr event_kind c_volume{c_control_change, 7};

}  // namespace

TEST_F(Gestures, PaintingNotes)
{
    const auto scroll = [this] {
        ticks_bar().set_value(1000);
        rows_bar().set_value(10);
    };
    // The zoom menu changes the editor's zoom but not ticks_per_pixel, so x_at() would be wrong
    // here and the place is given in pixels.
    const auto click_at_x_100 = [this] { click(roll(), {100, y_at(60)}); };
    // Ticks snap downwards, so 70 becomes 48, and a painted note is 2 ticks shorter than the note
    // length: 48 gives 48-94. Within one stroke a later note replaces the one in the same column,
    // while a second stroke adds to it. A snap of 1/128 is 6 ticks, less than the 16 of a pixel at
    // that zoom, so x 100 stays at 100 * 16 = 1600 and does not drop to 1596. The note length row
    // stands last because the next editor would remember its setting.
    check({
        {"click", "", in_roll({{70, 60}}), "60@48-94", 1},
        {"stroke", "", in_roll({{10, 60}, {20, 60}, {50, 60}, {200, 64}}),
         "60@0-46 60@48-94 64@192-238", 1},
        {"one note per column", "", in_roll({{10, 60}, {10, 61}, {12, 63}}), "63@0-46", 1},
        {"two strokes make a chord", "", steps(in_roll({{10, 60}}), in_roll({{10, 64}})),
         "64@0-46 60@0-46", 2},
        {"snapped place is taken", "60@40-56", in_roll({{80, 60}}), "60@40-56", 0},
        {"beyond the end", "", steps([this] { editor->set_measures(1); }, in_roll({{800, 60}})), "",
         1},
        {"scrolled", "", steps(scroll, in_roll({{1210, 110}})), "110@1200-1246", 1},
        {"triplet snap", "", steps(choosing("Grid snap.", "1/3"), in_roll({{500, 60}})),
         "60@256-302", 1},
        {"snap finer than a pixel", "",
         steps(choosing("Zoom. Pixels to Ticks", "1:16"), choosing("Grid snap.", "1/128"),
               click_at_x_100),
         "60@1600-1646", 1},
        {"note length", "", steps(choosing("Note Length.", "1/4"), in_roll({{0, 60}})), "60@0-190",
         1},
    });
}

TEST_F(Gestures, SelectingAndDeletingNotes)
{
    // The band starts on an empty place, where a plain left press would paint. It spans ticks 110
    // to 300 and notes 62 to 66, so it catches the note at 96, which is still sounding at 110, and
    // misses note 60.
    const auto band = in_roll({{300, 66}, {110, 62}});
    const auto right_band = in_roll({{300, 66}, {110, 62}}, c_right_button);
    const std::string three = "*60@0-46 62@96-142 64@192-238";
    // Changes of selection leave no undo step. Neither does the Ctrl+z row, because the undo uses
    // up the step that Delete pushed. A right press on a note deletes it together with the
    // selection; from an empty place it draws a band.
    check({
        {"click", three, in_roll({{110, 62}}), "60@0-46 *62@96-142 64@192-238", 0},
        {"Ctrl adds", three, control(in_roll({{110, 62}})), "*60@0-46 *62@96-142 64@192-238", 0},
        {"Ctrl takes away", three, control(in_roll({{20, 60}})), unselected(three), 0},
        {"Ctrl band replaces", three, control(band), "60@0-46 *62@96-142 *64@192-238", 0},
        {"Ctrl Shift band adds", three, control(shift(band)), "*60@0-46 *62@96-142 *64@192-238", 0},
        {"right band replaces", three, right_band, "60@0-46 *62@96-142 *64@192-238", 0},
        {"Ctrl right band toggles", "*60@0-46 *62@96-142 64@192-238", control(right_band),
         "*60@0-46 62@96-142 *64@192-238", 0},
        {"right click deletes the selection too", three, in_roll({{110, 62}}, c_right_button),
         "64@192-238", 1},
        {"a right drag never paints", "62@96-142",
         in_roll({{110, 62}, {200, 62}, {300, 64}}, c_right_button), "", 1},
        {"Delete", three, typing<seqroll>("Delete"), "62@96-142 64@192-238", 1},
        {"Ctrl+z", three, typing<seqroll>("Delete Control_L+z"), unselected(three), 0},
        {"letters need Ctrl", three, typing<seqroll>("x z"), three, 0},
    });
}

TEST_F(Gestures, MovingAndResizingNotes)
{
    // The middle button goes down while the left one still holds the note, so the final release
    // must find no move to carry out.
    const auto cancelled_move = [this] {
        press(roll(), at(110, 60));
        click(roll(), at(300, 62), c_middle_button);
        release(roll(), at(300, 62));
    };
    const std::string two = "*60@96-192 *64@192-288";
    // A move lands on the grid: 50 + 96 = 146 becomes 144. Dragging by -140 shifts by -144, which
    // puts the note from 96 before the start, and it is dropped. The handle covers the last 8
    // pixels, here 16 ticks, so 176 resizes and 174 moves a note that ends at 192. Resizing adds
    // the plain distance to each selected note, ignores the row and stops at one tick. Stretching
    // scales the whole span: 96-288 grows by 192 to twice its width, so the note at 192-288
    // becomes 288-480.
    check({
        {"move", "60@96-142 *70@300-320", in_roll({{110, 60}, {210, 63}}), "*63@192-238 70@300-320",
         1},
        {"the selection moves", two, in_roll({{200, 64}, {160, 62}}), "*58@48-144 *62@144-240", 1},
        {"onto the grid", "60@50-96", in_roll({{60, 60}, {156, 60}}), "*60@144-190", 1},
        {"off the left edge", two, in_roll({{200, 64}, {60, 64}}), "*64@48-144", 1},
        {"another button cancels", "60@96-142", cancelled_move, "*60@96-142", 0},
        {"grow", two, in_roll({{280, 64}, {290, 70}}), "*60@96-202 *64@192-298", 1},
        {"shrink to a tick", "60@96-192", in_roll({{176, 60}, {10, 60}}), "*60@96-97", 1},
        {"just before the handle", "60@96-192", in_roll({{174, 60}, {222, 60}}), "*60@144-240", 1},
        {"stretch", two, shift(in_roll({{280, 64}, {472, 64}})), "*60@96-288 *64@288-480", 1},
        {"the second of two", "60@0-96 60@96-192", in_roll({{110, 60}, {110, 62}}),
         "60@0-96 *62@96-192", 1},
        {"under the pedal", "64@96-192 B0:64:127@100", in_roll({{180, 64}, {190, 64}}),
         "*64@96-202 B0:64:127@100", 1},
        {"with a note selected in the strip", "60@96-142 64@192-238",
         steps(in_strip({98}), control(in_roll({{200, 64}})), in_roll({{200, 64}, {200, 66}})),
         "*62@96-142 *66@192-238", 1},
        {"into a longer note and off the edge", "60@0-400 62@96-142",
         steps(in_roll({{110, 62}, {110, 60}}), in_roll({{110, 60}, {-60, 60}})), "60@0-400", 2},
        {"a lone note has no grip", "60@96-", in_roll({{98, 60}, {200, 62}}), "*60@96-", 0},
    });
}

TEST_F(Gestures, CopyingNotes)
{
    // A dragged copy is placed like a paste and not by the distance moved: the earliest start goes
    // to the snapped tick and the highest note to the pointer's row. Letting go at tick 400 on row
    // 70 shifts the notes by 384 - 10 = 374 ticks and 70 - 64 = 6 semitones.
    const std::string two = "*60@10-40 *64@58-90";
    const std::string copied = "*66@384-414 *70@432-464";
    // The drag leaves the originals unselected, while the paste leaves them selected. Cutting and
    // pasting are two undo steps. A paste ends with its click, so the next click paints as usual
    // and adds a third.
    check({
        {"drag", two, control(in_roll({{20, 60}, {100, 61}, {400, 70}})),
         unselected(two) + " " + copied, 1},
        {"paste", two, steps(typing<seqroll>("Control_L+c Control_L+v"), in_roll({{400, 70}})),
         two + " " + copied, 1},
        {"cut, and paste with any button", two,
         steps(typing<seqroll>("Control_L+Shift_L+x Control_L+v"),
               in_roll({{400, 70}}, c_right_button)),
         copied, 2},
        {"one paste for each Ctrl+v", two,
         steps(typing<seqroll>("Control_L+x Control_L+v"), in_roll({{400, 70}}),
               in_roll({{0, 50}})),
         "50@0-46 " + copied, 3},
    });
}

TEST_F(Gestures, FollowTheZoom)
{
    // check() gives this zoom to each editor, and x_at() uses it too, so both must come from the
    // one variable.
    ticks_per_pixel = 8;
    const std::string one = "*60@384-576";
    // Distances in ticks stay those of the grid, but the handle is measured in pixels: its 8
    // pixels are now 64 ticks, so a press at 568 resizes the note that ends at 576.
    check({
        {"stroke", "", in_roll({{400, 60}, {600, 60}}), "60@384-430 60@576-622", 1},
        {"move", one, in_roll({{400, 60}, {592, 60}}), "*60@576-768", 1},
        {"grow", one, in_roll({{568, 60}, {648, 60}}), "*60@384-656", 1},
        {"stretch", one, shift(in_roll({{568, 60}, {760, 60}})), "*60@384-768", 1},
        {"paste", one, steps(typing<seqroll>("Control_L+x Control_L+v"), in_roll({{1000, 60}})),
         "*60@960-1152", 2},
        {"band", "60@300-350 60@400-450 60@900-950",
         in_roll({{800, 61}, {384, 59}}, c_right_button), "60@300-350 *60@400-450 60@900-950", 0},
    });
    // The press at 400 is 16 ticks past the event but only 2 pixels, so it still takes hold of it.
    // In the lane, 600 is halfway from 400 to 800, which gives the value halfway from 20 to 100.
    check(
        {
            {"strip", "B0:7:1@384", in_strip({400, 592}), "*B0:7:1@576", 1},
            {"band in the strip", "B0:7:1@300 B0:7:1@500", in_strip({800, 400}, c_right_button),
             "B0:7:1@300 *B0:7:1@500", 0},
            {"lane", "B0:7:1@200 B0:7:1@600", in_lane(400, 20, 800, 100), "B0:7:1@200 B0:7:60@600",
             1},
        },
        c_volume);
}

TEST_F(Gestures, EventStrip)
{
    const std::string three = "*B0:7:1@48 B0:7:2@96 B0:7:3@200";
    // An event can be hit from 1 pixel before its tick to 5 pixels after it. The press at 108
    // misses the event at 96 by a pixel and paints nothing either, since its snapped place is
    // taken. The right press at 130 deletes that event because it lies in the same 48-tick step,
    // along with the selected one. In a move the first selected event lands on the grid and the
    // others keep their distance: 50 and 70 moved by 98 give 144 and 164.
    check(
        {
            {"stroke", "", in_strip({10, 20, 60, 200}), "B0:7:64@0 B0:7:64@48 B0:7:64@192", 1},
            {"snapped place is taken", "B0:7:1@50", in_strip({80}), "B0:7:1@50", 0},
            {"coarser snap", "", steps(choosing("Grid snap.", "1/4"), in_strip({300})),
             "B0:7:64@192", 1},
            {"another kind is no hit", "B0:8:1@50", in_strip({52}), "B0:7:64@48 B0:8:1@50", 1},
            {"5 pixels after", three, in_strip({106}), "B0:7:1@48 *B0:7:2@96 B0:7:3@200", 0},
            {"6 pixels after", three, in_strip({108}), three, 0},
            {"1 pixel before", three, in_strip({198}), "B0:7:1@48 B0:7:2@96 *B0:7:3@200", 0},
            {"Ctrl adds", three, control(in_strip({98})), "*B0:7:1@48 *B0:7:2@96 B0:7:3@200", 0},
            {"Ctrl takes away", three, control(in_strip({50})), unselected(three), 0},
            {"Ctrl band", three, control(in_strip({300, 80})), "B0:7:1@48 *B0:7:2@96 *B0:7:3@200",
             0},
            {"right band", three, in_strip({280, 150}, c_right_button),
             "B0:7:1@48 B0:7:2@96 *B0:7:3@200", 0},
            {"a right drag deletes and never paints", three,
             in_strip({130, 300, 400}, c_right_button), "B0:7:3@200", 1},
            {"move onto the grid", "*B0:7:1@50 *B0:7:2@70", in_strip({72, 170}),
             "*B0:7:1@144 *B0:7:2@164", 1},
            {"drag a copy", "*B0:7:1@50 *B0:7:2@70", control(in_strip({72, 100, 200})),
             "B0:7:1@50 B0:7:2@70 *B0:7:1@192 *B0:7:2@212", 1},
            {"cut and paste", three,
             steps(typing<seqevent>("Control_L+x Control_L+v"), in_strip({400})),
             "B0:7:2@96 B0:7:3@200 *B0:7:1@384", 2},
            {"Delete", three, typing<seqevent>("Delete"), "B0:7:2@96 B0:7:3@200", 1},
        },
        c_volume);
}

TEST_F(Gestures, TheStripPaintsNeutralEventsOfEachKind)
{
    // A press at tick 60 paints at the snapped 48. Painted notes are half notes, an on without an
    // off or the reverse, and a pitch wheel of 0:64 is the middle of its range.
    for (const auto& [status, painted] : {std::pair{c_note_on, "0@48-"},
                                          {c_note_off, "0@-48"},
                                          {c_aftertouch, "A0:0:64@48"},
                                          {c_program_change, "C0:0:64@48"},
                                          {c_channel_pressure, "D0:64:64@48"},
                                          {c_pitch_wheel, "E0:0:64@48"}})
        check({{painted, "", in_strip({60}), painted, 1}}, {status});
}

TEST_F(Gestures, ValueLane)
{
    const auto turning = [this](int turns) { return [=, this] { wheel(lane(), {5, 5}, turns); }; };
    // The controller 8 event and the one at 302, just after the line's end, are there to show that
    // neither is touched.
    const std::string row = "B0:7:1@100 B0:7:1@200 B0:8:1@250 B0:7:1@300 B0:7:1@302";
    const std::string ramp = "B0:7:20@100 B0:7:60@200 B0:8:1@250 B0:7:100@300 B0:7:1@302";
    // The line gives each event of the shown kind the value at its tick: from 20 at 100 to 100 at
    // 300, tick 200 gets 60. A click sets its own tick only, although 101 shares the pixel. If
    // events of the kind are selected, just those change. Values drawn above the lane stop at 127,
    // but the wheel wraps from 0 to 127 and leaves no undo step.
    check(
        {
            {"line", row, in_lane(100, 20, 300, 100), ramp, 1},
            {"right to left", row, in_lane(300, 100, 100, 20), ramp, 1},
            {"click", "B0:7:1@100 B0:7:1@101", in_lane(100, 90, 100, 90), "B0:7:90@100 B0:7:1@101",
             1},
            {"only the selected", "B0:7:1@100 *B0:7:1@200", in_lane(0, 50, 300, 50),
             "B0:7:1@100 *B0:7:50@200", 1},
            {"above the lane", "B0:7:1@200", in_lane(0, 120, 200, 170), "B0:7:127@200", 1},
            {"scrolled", "B0:7:1@1200",
             steps([this] { ticks_bar().set_value(1000); }, in_lane(1100, 9, 1300, 9)),
             "B0:7:9@1200", 1},
            {"a double click is two clicks", "B0:7:1@100",
             [this] {
                 // At two ticks per pixel this is tick 100 and value 127 - 27 = 100. Each of the
                 // two clicks pushes its own undo step.
                 double_click(lane(), {50, 27});
             },
             "B0:7:100@100", 2},
            {"wheel up", "B0:7:1@0 *B0:7:5@9", turning(2), "B0:7:1@0 *B0:7:7@9", 0},
            {"wheel down", "*B0:7:0@9", turning(-1), "*B0:7:127@9", 0},
        },
        c_volume);
}

TEST_F(Gestures, Tools)
{
    // Holds a selected and an unselected event of both sorts, plus controller 8, which the event
    // tools must pass over while volume is shown.
    const std::string mixed = "*60@10-50 *B0:7:1@60 64@86-120 B0:7:2@130 B0:8:3@140";
    const auto in_major = choosing("Musical Scale", "Major");
    const auto undo = [this] { click(with_tooltip(*editor, "Undo.")); };
    // Quantizing goes to the nearest grid point and tightening only halfway: the note at 10 goes
    // to 0 or to 5, and keeps its length of 40. With a snap of 96 the event at 60 goes up to 96.
    // The harmonic third follows C major, so C rises by 4 semitones to 64 but D by 3 to 65.
    check(
        {
            {"all notes", mixed, tool({"Select", "All Notes"}),
             "*60@10-50 *B0:7:1@60 *64@86-120 B0:7:2@130 B0:8:3@140", 0},
            {"inverse notes", mixed, tool({"Select", "Inverse Notes"}),
             "60@10-50 *B0:7:1@60 *64@86-120 B0:7:2@130 B0:8:3@140", 0},
            {"note-offs are selected too", "60@10-50",
             steps(tool({"Select", "All Notes"}), typing<seqroll>("Delete")), "", 1},
            {"all events", mixed, tool({"Select", "All Events"}),
             "*60@10-50 *B0:7:1@60 64@86-120 *B0:7:2@130 B0:8:3@140", 0},
            {"inverse events", mixed, tool({"Select", "Inverse Events"}),
             "*60@10-50 B0:7:1@60 64@86-120 *B0:7:2@130 B0:8:3@140", 0},
            {"quantize notes", "*60@10-50 *B0:7:1@60",
             tool({"Modify Time", "Quantize Selected Notes"}), "*60@0-40 *B0:7:1@60", 1},
            {"tighten notes", "*60@10-50 *B0:7:1@60",
             tool({"Modify Time", "Tighten Selected Notes"}), "*60@5-45 *B0:7:1@60", 1},
            {"quantize events to the snap", "*60@10-50 *B0:7:1@60",
             steps(choosing("Grid snap.", "1/8"),
                   tool({"Modify Time", "Quantize Selected Events"})),
             "*60@10-50 *B0:7:1@96", 1},
            {"tighten events", "*60@10-50 *B0:7:1@60",
             tool({"Modify Time", "Tighten Selected Events"}), "*60@10-50 *B0:7:1@54", 1},
            {"transpose ignores the scale", "*60@0-9 62@20-29",
             steps(in_major, tool({"Modify Pitch", "Transpose Selected", "-3 [m3]"})),
             "*57@0-9 62@20-29", 1},
            {"up a third", "*60@0-9 *62@20-29",
             steps(in_major, tool({"Modify Pitch", "Harmonic Transpose Selected", "+3 [III]"})),
             "*64@0-9 *65@20-29", 1},
            {"undo button", "60@0-9", steps(in_roll({{100, 64}}), undo), "60@0-9", 0},
        },
        c_volume);
}

TEST_F(Gestures, ThePointerShowsWhatADragWouldDo)
{
    open("60@96-192 62@96-126 B0:7:1@400");
    const auto over = [this](Gtk::Widget& view, point where) {
        hover(view, where);
        return pointer_shape(view);
    };
    // The grip is the last 8 pixels of the long note, from tick 176. The short one is 30 ticks
    // long, so its grip is cut to the last 10, from 116.
    EXPECT_EQ(over(roll(), at(94, 60)), Gdk::PENCIL);
    EXPECT_EQ(over(roll(), at(174, 60)), Gdk::CENTER_PTR);
    EXPECT_EQ(over(roll(), at(176, 60)), Gdk::LEFT_PTR);
    EXPECT_EQ(over(roll(), at(114, 62)), Gdk::CENTER_PTR);
    EXPECT_EQ(over(roll(), at(116, 62)), Gdk::LEFT_PTR)
        << "a short note's handle is its last third";
    EXPECT_EQ(over(strip(), {x_at(410), 8}), Gdk::CENTER_PTR);
    EXPECT_EQ(over(strip(), {x_at(412), 8}), Gdk::PENCIL);

    // The new note starts at the snapped 288 and already lies under the pointer at 302. The pencil
    // must stay until the button is released, and only then does the shape for a move appear.
    press(roll(), at(300, 70));
    EXPECT_EQ(over(roll(), at(302, 70)), Gdk::PENCIL) << "painting, over the fresh note";
    release(roll(), at(302, 70));
    EXPECT_EQ(pointer_shape(roll()), Gdk::CENTER_PTR);

    press(roll(), at(100, 60));
    EXPECT_EQ(over(roll(), at(500, 50)), Gdk::LEFT_PTR) << "moving";
}

TEST_F(Gestures, TheSpaceBarStartsAndStopsInTheRollOnly)
{
    open("");
    typing<seqevent>("space")();
    EXPECT_FALSE(engine->is_running());
    typing<seqroll>("space")();
    EXPECT_TRUE(engine->is_running());
    // The roll still has the keyboard from the step before, so no further click is needed.
    tap("space");
    EXPECT_FALSE(engine->is_running());
}

TEST_F(Gestures, TheWheelScrollsTwoRowsWithinTheKeyboard)
{
    open("");
    wheel(roll(), {5, 5}, 1);
    // The view opens at row 55, from where one turn up gives 53 and two turns down 57.
    EXPECT_EQ(rows_bar().get_value(), 53);
    wheel(keys(), {5, 5}, -2);
    EXPECT_EQ(rows_bar().get_value(), 57);
    wheel(roll(), {5, 5}, -30);
    // A row is 8 pixels high, so the lowest position is the one where the last of the 128 rows
    // reaches the bottom of the view.
    EXPECT_EQ(rows_bar().get_value(), 128 - roll().get_height() / 8);
    wheel(roll(), {5, 5}, 60);
    EXPECT_EQ(rows_bar().get_value(), 0);
}

TEST_F(Gestures, EveryKeyThatSoundsIsEnded)
{
    open("");
    const auto key = [this](int note) { return point{25, y_at(note) + 4}; };
    // The second point is on the top line of the same key, and moving there must not sound it
    // again.
    stroke(keys(), {key(60), {26, y_at(60)}, key(61), key(64)}, c_left_button);
    EXPECT_EQ(heard(), "+60 -60 +61 -61 +64 -64");

    double_click(keys(), key(60));
    click(keys(), key(62), c_right_button);
    EXPECT_EQ(heard(), "+60 -60 +60 -60");

    press(keys(), key(60));
    move(roll(), at(100, 60));
    EXPECT_EQ(heard(), "+60 -60") << "the pointer has left the keyboard";
    // The note ended when the pointer left, so this release must not send a second note-off, nor
    // one for the key it happens over.
    release(keys(), key(62));
    EXPECT_EQ(heard(), "");
}

TEST_F(Gestures, NothingSoundsBelowTheLowestKey)
{
    open("");
    make_tall();
    // The 128 rows of 8 pixels end at y 1023, so 1024 is the first line below the lowest key. The
    // window has to be tall for that line to be inside the view.
    click(keys(), {25, 1024});
    click(keys(), {25, 1040});
    EXPECT_EQ(heard(), "");
    drag(keys(), {25, 1023}, {25, 1040});
    EXPECT_EQ(heard(), "+0 -0");
}
