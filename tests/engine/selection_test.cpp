/*
 * Checks which events and notes a selection, a hit test or a drawing walk picks out of a pattern.
 * Patterns are written in the rig's notation with * for selected events, so one string shows both
 * the contents and the selection. Events are picked by status and tick, notes by the time they
 * span and their pitch; paired and lone notes follow different rules.
 */
#include "base/text.hpp"
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

struct Selection : rig, testing::Test {};

TEST_F(Selection, AKindIsItsStatusAndForControllersItsNumber)
{
    sequence& p = pattern(0, "B0:7:1@0 B0:8:1@1 *60@2-3 61@4-5 B0:7:1@6");
    // The number 7 narrows this to one controller. For notes the 99 below is ignored, and true
    // inverts the selection of that kind: 60 loses it and 61 gains it.
    p.select_events(c_control_change, 7, false);
    p.select_events(c_note_on, 99, true);
    EXPECT_EQ(events_of(p), "*B0:7:1@0 B0:8:1@1 60@2-3 *61@4-5 *B0:7:1@6");
    EXPECT_EQ(p.get_num_selected_events(c_control_change, 7), 2);
    EXPECT_EQ(p.get_num_selected_events(c_control_change, 8), 0);
}

TEST_F(Selection, EachActionTreatsEventsAndNotesAlike)
{
    // The box covers ticks 10 to 20, both included: 10 and 20 are hits, 9 and 21 are not. The
    // selecting actions answer with the number of hits, the queries with 1 or 0, and deselecting
    // and toggling with 0. Only hits change, so *4@21-22 stays selected when the others are
    // deselected.
    const struct {
        sequence::select_action_e action;
        const char* before;
        int answer;
        const char* after;
    } cases[] = {
        {sequence::e_select_hits, "1@9-9 2@10-11 *3@20-21 4@21-22", 2,
         "1@9-9 *2@10-11 *3@20-21 4@21-22"},
        {sequence::e_select_first_hit, "2@10-11 3@20-21", 1, "*2@10-11 3@20-21"},
        {sequence::e_select_first_hit, "4@21-22", 0, "4@21-22"},
        {sequence::e_query_selected_hit, "2@10-11 *3@15-16 4@20-21", 1, "2@10-11 *3@15-16 4@20-21"},
        {sequence::e_query_selected_hit, "2@10-11 *4@21-22", 0, "2@10-11 *4@21-22"},
        {sequence::e_query_any_hit, "2@10-11 3@20-21", 1, "2@10-11 3@20-21"},
        {sequence::e_query_any_hit, "4@21-22", 0, "4@21-22"},
        {sequence::e_deselect_hits, "*2@10-11 *4@21-22", 0, "2@10-11 *4@21-22"},
        {sequence::e_toggle_hits, "*2@10-11 3@20-21", 0, "2@10-11 *3@20-21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        sequence& events = pattern(0, c.before);
        EXPECT_EQ(events.select_events(10, 20, c_note_on, 0, c.action), c.answer);
        EXPECT_EQ(events_of(events), c.after);

        sequence& notes = pattern(0, c.before);
        // The arguments are start tick, highest note, end tick and lowest note.
        EXPECT_EQ(notes.select_note_events(10, 127, 20, 0, c.action), c.answer);
        EXPECT_EQ(events_of(notes), c.after);
        // A note's end must be selected along with its start, or later edits would treat them
        // apart.
        EXPECT_EQ(notes.get_num_selected_events(c_note_off, 0),
                  notes.get_num_selected_events(c_note_on, 0));
    }
}

TEST_F(Selection, ABoxHitsTheNotesItMeetsAndLoneOnesJustBeforeIt)
{
    // The box is ticks 100 to 200 and notes 60 to 62. A paired note is hit if it touches the box
    // at all, so one ending at 100 counts and one ending at 99 doesn't. A lone event is also hit
    // up to 16 ticks before the box: 84 counts, 83 doesn't.
    const std::pair<const char*, int> cases[] = {
        {"60@0-700", 1}, {"60@0-100", 1}, {"60@0-99", 0},     {"62@200-300", 1}, {"62@201-300", 0},
        {"59@0-700", 0}, {"63@0-700", 0}, {"60@-84", 1},      {"60@-83", 0},     {"60@200-", 1},
        {"60@201-", 0},  {"60@84-", 1},   {"B0:60:1@150", 0},
    };
    for (const auto& [events, hits] : cases)
        EXPECT_EQ(pattern(0, events).select_note_events(100, 62, 200, 60, sequence::e_select_hits),
                  hits)
            << events;
}

TEST_F(Selection, BoundsCoverTheSelectionOrTheNotes)
{
    const auto bounds = [&](const char* events) {
        sequence& p = pattern(0, events);
        const event_box box = p.get_selected_box();
        return formatted("ticks %ld-%ld, data %d-%d, notes %d-%d", box.tick_s, box.tick_f,
                         box.note_l, box.note_h, p.get_lowest_note_event(),
                         p.get_highest_note_event());
    };
    // The lone, unselected 72 stays out of the box but counts for the pattern's highest note.
    EXPECT_EQ(bounds("*B0:7:1@5 *60@10-20 72@-30"), "ticks 5-20, data 7-60, notes 60-72");
    // With nothing to cover, the low bounds lie above the high ones. Callers have to expect such
    // reversed ranges.
    EXPECT_EQ(bounds("B0:7:1@5"), "ticks 12582720-0, data 128-0, notes 127-0");
}

TEST_F(Selection, TheNoteUnderATickIsFoundByPitch)
{
    sequence& p = pattern(0, "60@10-20 61@15-50 60@30-40 62@0-90 A0:62:1@5 63@0- 60@40-70");
    const auto note_at = [&](long tick, int note) {
        const auto span = p.intersectNotes(tick, note);
        return span ? formatted("%ld-%ld", span->start, span->end) : "";
    };
    EXPECT_EQ(note_at(10, 60), "10-20");
    // Both ends belong to a note. At 40 two notes meet, and the earlier one is returned.
    EXPECT_EQ(note_at(40, 60), "30-40");
    EXPECT_EQ(note_at(25, 60), "");
    EXPECT_EQ(note_at(41, 60), "40-70");
    // The A0 event also carries 62 but is no note, and the lone 63 has no span to be under.
    EXPECT_EQ(note_at(25, 62), "0-90");
    EXPECT_EQ(note_at(25, 63), "");
}

TEST_F(Selection, TheEventUnderATickMayBeOfAnyKind)
{
    sequence& p = pattern(0, "C0:1:0@100 60@104-");
    // The first argument is the tick looked at; the distance to the second is how far an event
    // reaches to the right. With a width of 5, the event at 100 is found from 100 to 105 and the
    // one at 104 up to 109. At 105 both fit, and the earlier is returned.
    EXPECT_EQ(p.intersectEvents(99, 104), std::nullopt);
    EXPECT_EQ(p.intersectEvents(100, 105), 100);
    EXPECT_EQ(p.intersectEvents(105, 110), 100);
    EXPECT_EQ(p.intersectEvents(106, 111), 104);
    EXPECT_EQ(p.intersectEvents(110, 115), std::nullopt);
}

TEST_F(Selection, WalksReportEachNoteOnceOrTheEventsOfAKind)
{
    sequence& p = pattern(0, "*90:60:33@0 60@-96 B0:8:1@5 B0:7:2@10 61@-20 62@30-");
    // The walk keeps its place inside the pattern, so the lock is held from the reset to the last
    // read.
    const std::lock_guard guard{p};

    std::string notes;
    p.reset_draw_marker();
    for (drawn_note n; (n = p.get_next_note_event()).kind != e_draw_end;)
        notes += formatted("(%d: %d@%ld-%ld %d %d)", n.kind, n.note, n.start, n.end, n.velocity,
                           static_cast<int>(n.selected));
    // Kind 1 is a pair, 2 a lone note-on and 3 a lone note-off. A lone event reports its own tick
    // as the start and 0 as the end.
    EXPECT_EQ(notes, "(1: 60@0-96 33 1)(3: 61@20-0 100 0)(2: 62@30-0 100 0)");

    // Both walks share one marker, so it has to be set back before the second.
    p.reset_draw_marker();
    const event* volume = p.get_next_event(c_control_change, 7);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->get_timestamp(), 10);
    EXPECT_EQ(p.get_next_event(c_control_change, 7), nullptr);
}

}  // namespace
