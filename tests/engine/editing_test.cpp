/*
 * Tests the edits of a sequence in a text notation: pattern builds events from a string, an edit
 * changes them, and events_of writes them out for comparison, so their order counts as well. A
 * star marks a selected event, 60@10-20 is note 60 from tick 10 to 20, 60@10- and 60@-20 are its
 * two halves alone, and B0:7:1@0 is a status with its data bytes and tick. Patterns are 768 ticks
 * long unless a test changes that.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

using edit = std::function<void(sequence&)>;

struct edit_case {
    const char* before;
    edit change;
    const char* after;
};

struct Editing : rig, testing::Test {
    void check(std::initializer_list<edit_case> cases)
    {
        for (const edit_case& c : cases) {
            sequence& p = pattern(0, c.before);
            c.change(p);
            // c has to stay a reference: the case number is its address less that of the first
            // case.
            EXPECT_EQ(events_of(p), c.after) << "case " << &c - cases.begin() << ": " << c.before;
        }
    }
};

edit move(long ticks, int notes)
{
    return [=](sequence& p) { p.move_selected_notes(ticks, notes); };
}

edit grow(long ticks)
{
    return [=](sequence& p) { p.grow_selected(ticks); };
}

edit stretch(long ticks)
{
    return [=](sequence& p) { p.stretch_selected(ticks); };
}

edit quantize_notes(int divide)
{
    return [=](sequence& p) { p.quanize_events(c_note_on, 0, 48, divide, true); };
}

edit transpose(int steps, c_music_scales scale)
{
    return [=](sequence& p) { p.transpose_notes(steps, scale); };
}

edit line(long from, long to, unsigned char status, int first, int last)
{
    return [=](sequence& p) { p.change_event_data_range(from, to, status, 7, first, last); };
}

/// Pastes what is selected in another pattern.
edit paste(const char* source, long tick, int note)
{
    // The clipboard is shared by all sequences, so p can paste what other has copied.
    return [=](sequence& p) {
        sequence other;
        add_to(other, source);
        other.copy_selected();
        p.paste_selected(tick, note);
    };
}

TEST_F(Editing, AddingRefusesWhatLiesOutsideThePattern)
{
    sequence& p = pattern(0);
    p.add_note(100, 48, 60, false);
    p.add_note(-1, 48, 61, false);
    p.add_note(0, 48, 128, false);
    p.add_note(0, 48, -1, false);
    p.add_note(720, 48, 62, false);
    // Cut to 32 bits, this tick would be 0 and the note would be accepted. The note before it is
    // refused because 720 + 48 is 768, one past the last tick.
    p.add_note(1L << 32, 48, 63, false);
    p.add_event(5, 0xB3, 7, 200, false);
    p.add_event(-1, 0xB0, 7, 1, false);
    p.add_event(768, 0xB0, 7, 1, false);
    EXPECT_EQ(events_of(p), "B0:7:72@5 60@100-148");
}

TEST_F(Editing, AStrokeReplacesOnlyWhatItPaintedItself)
{
    // Painted at the same tick, 60 replaces 64, and the second 60 is ignored, so the length stays
    // 20. Note 50 was not painted and stays. After unpaint_all the earlier notes count as
    // unpainted too, so 64 joins them.
    sequence& p = pattern(0, "50@0-10");
    p.add_note(0, 20, 64, true);
    p.add_note(0, 20, 60, true);
    p.add_note(0, 30, 60, true);
    p.add_event(48, c_control_change, 7, 1, true);
    p.add_event(48, c_control_change, 7, 2, true);
    EXPECT_EQ(events_of(p), "60@0-20 50@0-10 B0:7:2@48");

    p.unpaint_all();
    p.add_note(0, 20, 64, true);
    p.add_event(48, c_control_change, 7, 3, true);
    EXPECT_EQ(events_of(p), "64@0-20 60@0-20 50@0-10 B0:7:3@48 B0:7:2@48");
}

// A note goes as a whole if either end leaves the pattern: 100 + 668 is 768 and too far, while 99
// + 668 is 767 and just fits.
TEST_F(Editing, MovingShiftsOnlyNotesInPitchAndDropsWholeNotesAtTheEdges)
{
    check({
        {"*60@10-20 61@10-20", move(100, 2), "61@10-20 *62@110-120"},
        {"*B0:7:1@0 *60@10-20", move(5, -10), "*B0:7:1@5 *50@15-25"},
        {"*60@0-5 *61@0-5 62@10-15", move(10, 0), "*61@10-15 *60@10-15 62@10-15"},
        {"*60@10-100 *61@20-100", move(-20, 0), "*61@0-80"},
        {"*60@10- 60@-100", move(-20, 0), ""},
        {"*60@10-99 *61@10-100", move(668, 0), "*60@678-767"},
        {"*126@0-10 *127@0-10", move(0, 1), "*127@0-10"},
        {"*0@0-10", move(0, -1), ""},
    });
}

// A note-off left behind at the old pitch could not end the changed note, so one selected half
// brings the other along. The last case shows the same for a move in time alone.
TEST_F(Editing, AChangeOfPitchTakesTheUnselectedHalfAlong)
{
    check({
        {"*60@10- 60@-20 60@30-40", transpose(12, c_scale_off), "*72@10-20 60@30-40"},
        {"60@10- *60@-20 *60@30-40", transpose(12, c_scale_off), "*72@10-20 *72@30-40"},
        {"*60@10- 60@-20", move(100, 2), "*62@110-120"},
        {"*60@10- 60@-20", move(5, 0), "*60@15-20"},
    });
}

TEST_F(Editing, ANoteInsideALongerOneOfItsPitchIsEditedAlone)
{
    // Notes are stored as separate note-ons and note-offs, so crossing ones may pair up anew.
    // Growing the inner note by 10 moves its note-off from 100 to 110, which then reads as the end
    // of the outer one: 0-110 and 50-200.
    const char* const crossed = "60@0-200 *60@50-100";
    check({
        {crossed, move(0, 2), "60@0-200 *62@50-100"},
        {crossed, move(300, 0), "60@0-200 *60@350-400"},
        {crossed, move(-60, 0), "60@0-200"},
        {crossed, move(-120, 0), "60@0-200"},
        {crossed, move(0, 70), "60@0-200"},
        {"*60@0-100 60@720-750", move(700, 0), "60@720-750"},
        {crossed, transpose(2, c_scale_off), "60@0-200 *62@50-100"},
        {crossed, grow(10), "60@0-110 *60@50-200"},
        {crossed, quantize_notes(1), "60@0-98 *60@48-200"},
    });
}

// An end pulled back before its start stops one tick after it, at 11. One pushed to 96 + 672 = 768
// leaves the pattern, and the note goes with it.
TEST_F(Editing, GrowingMovesEachNoteOffAndNothingElse)
{
    check({
        {"*60@0-96 61@0-96", grow(10), "*60@0-106 61@0-96"},
        {"*60@10-106", grow(-200), "*60@10-11"},
        {"*60@0-96", grow(672), ""},
        {"*60@0- 60@-96", grow(10), "*60@0-106"},
        {"*B0:7:1@0 *61@-5 *60@10-", grow(10), "*B0:7:1@0 *61@-5 *60@10-"},
    });
}

// Distances from the first selected event grow by new length over old. From 100 to 200, 50 more
// ticks make that 1.5, so 125 goes to 137 and 151 to 176, fractions cut off. A selection without
// any length has no such ratio and stays as it is.
TEST_F(Editing, StretchingScalesTheSelectionFromItsFirstEvent)
{
    check({
        {"1@0-5 *60@100-125 *61@151-200", stretch(50), "1@0-5 *60@100-137 *61@176-250"},
        {"*60@100-200", stretch(-98), "*60@100-102"},
        {"*60@100-200", stretch(-99), "*60@100-200"},
        {"*60@0-100 *61@100-200", stretch(600), "*60@0-400"},
        {"*B0:7:1@10 *B0:8:1@10", stretch(50), "*B0:7:1@10 *B0:8:1@10"},
        {"60@0-10", stretch(50), "60@0-10"},
    });
}

TEST_F(Editing, QuantisingKeepsNoteLengthsAndLeavesOtherKinds)
{
    // The grid is 48 ticks: 20 goes down to 0, and 24, halfway, goes up to 48. A divide of 2 moves
    // a note half the way: 21 goes back by 10 to 11, and 31 forward by 8 to 39.
    const edit quantize_volume = [](sequence& p) { p.quanize_events(0xB0, 7, 48, 1, false); };
    check({
        {"*1@20-25 *2@24-29 *3@30-35", quantize_notes(1), "*1@0-5 *2@48-53 *3@48-53"},
        {"*1@21-25 *3@31-35", quantize_notes(2), "*1@11-15 *3@39-43"},
        {"*60@760-765", quantize_notes(1), ""},
        {"*60@30- 60@-100", quantize_notes(1), "*60@48-118"},
        {"*60@30-40 61@48-58", quantize_notes(1), "61@48-58 *60@48-58"},
        {"*B0:7:1@5 *60@30-40", quantize_notes(1), "*B0:7:1@5 *60@48-58"},
        {"*B0:7:1@5 *B0:8:1@5 *60@30-40", quantize_volume, "*B0:7:1@0 *B0:8:1@5 *60@30-40"},
    });
}

// Pitches wrap at 128: 125 + 5 is 130 and gives 2, while 1 - 3 is -2 and gives 126.
TEST_F(Editing, TransposingFollowsTheScaleAndWrapsAtBothEnds)
{
    check({
        {"*60@0-1 *61@2-3 *64@4-5 *71@6-7", transpose(1, c_scale_major),
         "*62@0-1 *63@2-3 *65@4-5 *72@6-7"},
        {"*60@0-1 *64@2-3", transpose(-1, c_scale_minor), "*58@0-1 *63@2-3"},
        {"*125@0-1", transpose(5, c_scale_off), "*2@0-1"},
        {"*1@0-1", transpose(-3, c_scale_off), "*126@0-1"},
        {"*0@0-1", transpose(-2, c_scale_major), "*125@0-1"},
        {"*B0:7:1@0 60@0-1", transpose(1, c_scale_off), "*B0:7:1@0 60@0-1"},
    });
    // Seven steps in a scale of seven notes make an octave, also for notes outside the scale, and
    // seven steps back must lead to the same note again.
    for (int note = 12; note < 24; ++note) {
        for (const c_music_scales scale : {c_scale_major, c_scale_minor}) {
            EXPECT_EQ(transposed(note, 7, scale), note + 12);
            EXPECT_EQ(transposed(transposed(note, 7, scale), -7, scale), note);
        }
    }
}

// Values follow the line by tick: 48 is halfway from 0 to 96, so 0 to 127 gives 63. Results are
// held within 0 to 127, and a range of a single tick takes the first value.
TEST_F(Editing, ALineSetsTheValuesOfOneKind)
{
    check({
        {"B0:7:9@0 B0:8:9@1 B0:7:9@48 B0:7:9@96 B0:7:9@97", line(0, 96, 0xB0, 0, 127),
         "B0:7:0@0 B0:8:9@1 B0:7:63@48 B0:7:127@96 B0:7:9@97"},
        {"B0:7:9@0 *B0:7:9@48", line(0, 96, 0xB0, 0, 100), "B0:7:9@0 *B0:7:50@48"},
        {"C0:9:0@0 C0:9:0@96", line(0, 96, 0xC0, -50, 200), "C0:0:0@0 C0:127:0@96"},
        {"B0:7:9@10 B0:7:9@11", line(10, 10, 0xB0, 20, 30), "B0:7:20@10 B0:7:9@11"},
    });
}

TEST_F(Editing, AValueStepWraps)
{
    check({
        {"*B0:7:127@0 *B0:8:1@0 B0:7:1@1", [](sequence& p) { p.increment_selected(0xB0, 7); },
         "*B0:7:0@0 *B0:8:1@0 B0:7:1@1"},
        {"*D0:0:0@0", [](sequence& p) { p.decrement_selected(0xD0, 0); }, "*D0:127:0@0"},
    });
}

// The shift is the given note less the highest copied one: 72 - 64 = 8 takes 60 to 68. Ticks count
// from the first copied event, so the note at 30 lands at 384 + 20 = 404.
TEST_F(Editing, PastingPutsTheHighestNoteOnTheGivenOne)
{
    check({
        {"", paste("1@0-5 *60@10-20 *64@30-40", 384, 72), "*68@384-394 *72@404-414"},
        {"50@0-10", paste("*60@10-20", 0, 60), "50@0-10 *60@0-10"},
        {"", paste("*60@0-20 *B0:100:1@5", 0, 72), "*72@0-20 *B0:100:1@5"},
        {"", paste("*B0:7:1@0 *60@5-20", 0, 72), "*B0:7:1@0 *60@5-20"},
        {"", paste("*60@0-20 *64@0-20", 0, 1), "*125@0-20 *1@0-20"},
        {"", paste("*60@0-10 *60@15-30", 740, 60), "*60@740-750"},
        {"", paste("*60@0-10 *60@15-30", -5, 60), "*60@10-25"},
        {"50@0-10", paste("60@0-10", 0, 60), "50@0-10"},
    });
}

TEST_F(Editing, TheClipboardBoxStartsAtTickZero)
{
    const auto box_of = [&](const char* events) {
        pattern(0, events).copy_selected();
        const event_box box = sequence::get_clipboard_box();
        return std::vector<long>{box.tick_s, box.tick_f, box.note_l, box.note_h};
    };
    EXPECT_EQ(box_of("*60@10-20 *64@30-40 70@50-60"), (std::vector<long>{0, 30, 60, 64}));
    // Copying with nothing selected empties the clipboard, so the box of the copy before does not
    // linger.
    EXPECT_EQ(box_of("60@10-20"), (std::vector<long>{0, 0, 0, 0}));
}

TEST_F(Editing, UndoStepsBackAndUnselects)
{
    sequence& p = pattern(0, "*60@0-10 61@500-510");
    p.pop_undo();
    EXPECT_EQ(events_of(p), "*60@0-10 61@500-510");

    for (int step = 0; step < 2; ++step) {
        p.push_undo();
        p.move_selected_notes(5, 0);
    }
    p.pop_undo();
    EXPECT_EQ(events_of(p), "60@5-15 61@500-510");
    // The note at 500 no longer fits into 384 ticks, so the older state comes back without it.
    p.set_length(384, true);
    p.pop_undo();
    EXPECT_EQ(events_of(p), "60@0-10");
}

TEST_F(Editing, AnEditEndsTheSoundingNoteWhoseNoteOffItTakesAway)
{
    const edit undo = [](sequence& p) { p.pop_undo(); };
    for (const edit& change : {move(0, 5), grow(-90), transpose(1, c_scale_off), undo}) {
        sequence& p = pattern(0, "50@0-100");
        p.push_undo();
        add_to(p, "*60@0-100");
        p.set_playing(true);
        // At tick 50 both notes sound. The change then removes the note-off of 60 at 100, so it
        // has to send one itself or 60 would hang, and play must not send another.
        p.play(50, false);
        change(p);
        EXPECT_EQ(heard(), "+50 +60 -60");
        p.play(200, false);
        EXPECT_EQ(heard(), "-50");
    }
}

TEST_F(Editing, UndoEndsOneOfADoubledNote)
{
    sequence& p = pattern(0, "60@0-100");
    p.push_undo();
    paste("*60@0-100", 0, 60)(p);
    p.set_playing(true);
    p.play(50, false);
    // Both copies of 60 sound, but undo removes only one, so one note-off is due now and the other
    // at tick 100.
    p.pop_undo();
    EXPECT_EQ(heard(), "+60 +60 -60");
    p.play(200, false);
    EXPECT_EQ(heard(), "-60");
}

}  // namespace
