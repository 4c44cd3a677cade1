/*
 * Checks edits to a pattern's triggers, the stretches of song time where it plays. Most tests are
 * tables: check() builds a pattern from a text, applies one edit made by the helpers and compares
 * the text of the result. A trigger reads start-end+offset with both ends included, a * marking it
 * selected and a zero offset left out. The last test makes random edits and checks after each that
 * the triggers still fit together.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>
#include <random>

namespace {

using edit = std::function<void(sequence&)>;
using enum sequence::trigger_part;

struct edit_case {
    const char* before;
    edit change;
    const char* after;
};

void check(std::initializer_list<edit_case> cases)
{
    for (const edit_case& c : cases) {
        sequence p;
        add_triggers_to(p, c.before);
        c.change(p);
        EXPECT_EQ(triggers_of(p), c.after) << "case " << &c - cases.begin() << ": " << c.before;
    }
}

edit add(long tick, long length, long offset = 0)
{
    return [=](sequence& p) { p.add_trigger(tick, length, offset, true); };
}

edit split(long tick)
{
    return [=](sequence& p) { p.split_trigger(tick); };
}

edit grow(long from, long to, long length)
{
    return [=](sequence& p) { p.grow_trigger(from, to, length); };
}

// Dragging the whole trigger asks for the offset to follow; dragging an edge leaves the content in
// place.
edit drag(sequence::trigger_part part, long tick)
{
    return [=](sequence& p) { p.move_selected_triggers_to(tick, part == whole, part); };
}

edit insert_time(long start, long distance)
{
    return [=](sequence& p) { p.move_triggers(start, distance, true); };
}

edit remove_time(long start, long distance)
{
    return [=](sequence& p) { p.move_triggers(start, distance, false); };
}

edit repeat_time(long start, long distance)
{
    return [=](sequence& p) { p.copy_triggers(start, distance); };
}

edit resize(long length, bool adjust)
{
    return [=](sequence& p) { p.set_length(length, adjust); };
}

// An old trigger that reaches past both ends of the new one keeps its tail and loses its front, as
// 0-767 does. Offsets wrap at the pattern length of 768: -100 becomes 668 and 1600 becomes 64.
// Zero and negative lengths change nothing, and ticks are clipped to 0 and c_max_tick.
TEST(Triggers, ANewOneTrimsOrRemovesThoseItOverlaps)
{
    check({
        {"0-149 180-300", add(100, 100), "0-99 100-199 200-300"},
        {"0-99 100-120 150-199 200-300", add(100, 100), "0-99 100-199 200-300"},
        {"0-767+5", add(100, 100), "100-199 200-767+5"},
        {"0-199+5", add(100, 100), "0-99+5 100-199"},
        {"", add(0, 10, -100), "0-9+668"},
        {"", add(0, 10, 1600), "0-9+64"},
        {"0-767", add(100, 0), "0-767"},
        {"0-767", add(100, -5), "0-767"},
        {"", add(-10, 20), "0-9"},
        {"", add(c_max_tick - 1, 20), "2147483646-2147483647"},
    });
}

// The split tick picks the trigger, which is cut in its middle: 10 in 0-767 cuts at 384. Growing
// extends the trigger found at the first tick over the given stretch and trims its neighbours.
TEST(Triggers, SplittingHalvesAndGrowingCovers)
{
    check({
        {"0-767+5", split(10), "0-383+5 384-767+5"},
        {"0-3", split(0), "0-1"},
        {"5-5", split(5), "5-5"},
        {"0-767", split(768), "0-767"},
        {"0-99+5 150-400", grow(50, 100, 100), "0-199+5 200-400"},
        {"0-150 200-299+5", grow(250, 100, 100), "0-99 100-299+5"},
        {"0-99", grow(100, 200, 100), "0-99"},
    });
}

// An edge drag keeps the ends at least 24 ticks apart, so 760 becomes 743 before an end at 767. A
// whole drag shifts the offset by the distance really moved: 50 back gives 768 - 50 = 718.
TEST(Triggers, DraggingStopsAtNeighboursAndKeepsEdgesApart)
{
    check({
        {"*0-767", drag(start_edge, 760), "*743-767"},
        {"*0-767", drag(end_edge, 10), "*0-24"},
        {"0-49 *100-199", drag(start_edge, 0), "0-49 *50-199"},
        {"*0-49 100-199", drag(end_edge, 150), "*0-99 100-199"},
        {"0-49 *100-199", drag(whole, 0), "0-49 *50-149+718"},
        {"*0-49 *100-199", drag(whole, 90), "*50-99+50 *100-199"},
        {"*10-49", drag(whole, -90), "*0-39+758"},
        {"*0-511", drag(whole, 1L << 28), "*134217216-134217727"},
        {"0-9 *10-14 15-20", drag(start_edge, 12), "0-9 *10-14 15-20"},
        {"0-9 *10-14 15-20", drag(end_edge, 12), "0-9 *10-14 15-20"},
        {"0-49", drag(whole, 90), "0-49"},
    });
}

// A trigger that crosses the start is split there, and what moves takes its offset along: 100
// ticks to the left turn 0 into 668. Near c_max_tick, 2147483640 + 10 is clipped, and a trigger
// that would start beyond the limit is dropped.
TEST(Triggers, SongTimeIsInsertedRemovedAndRepeatedWithTheContent)
{
    check({
        {"0-767", insert_time(384, 768), "0-383 1152-1535"},
        {"0-99 100-199", insert_time(100, 50), "0-99 150-249+50"},
        {"0-2303", remove_time(768, 768), "0-767 768-1535"},
        {"0-149 160-170 180-300", remove_time(100, 100), "0-99 100-200+668"},
        {"0-100 200-300", remove_time(100, 100), "0-99 100-200+668"},
        {"0-767", repeat_time(0, 768), "0-767 768-1535"},
        {"0-499", repeat_time(100, 100), "0-99 100-199 200-599+100"},
        {"2147483600-2147483640 2147483645-2147483647", insert_time(0, 10),
         "2147483610-2147483647+10"},
    });
}

// Adjusting keeps the point of the pattern that plays at the trigger's start: 800 is 32 into the
// old length of 768, and 800 - 768 is again 32 with the new offset.
TEST(Triggers, OffsetsFollowANewPatternLengthOnRequest)
{
    check({
        {"768-1535 2000-2999+464", resize(1000, true), "768-1535+768 2000-2999+1000"},
        {"800-1535", resize(1000, true), "800-1535+768"},
        {"0-767+100", resize(384, true), "0-767+100"},
        {"768-1535", resize(1000, false), "768-1535"},
    });
}

// The copy outlives the cut, and copying with nothing selected does not replace it. Each paste
// lies 100 ticks later and adds 100 to the offset, so 200 - 105 gives the same 95 as 100 - 5.
TEST(Triggers, PastesLieEndToEndAndPlayWhatTheCopyPlayed)
{
    sequence p;
    add_triggers_to(p, "*100-199+5");
    p.paste_trigger();
    EXPECT_EQ(triggers_of(p), "*100-199+5");
    p.cut_selected_trigger();
    p.copy_selected_trigger();
    p.paste_trigger();
    p.paste_trigger();
    EXPECT_EQ(triggers_of(p), "200-299+105 300-399+205");
}

// With 0-9 and 20-29 both selected, the getters report the later one, while deletion removes the
// first and leaves the other selected.
TEST(Triggers, AreFoundSelectedAndDeletedByTick)
{
    sequence p;
    EXPECT_EQ(p.get_max_trigger(), 0);
    add_triggers_to(p, "0-9 20-29 40-49");
    EXPECT_EQ(p.get_max_trigger(), 49);
    EXPECT_FALSE(p.select_trigger(10));
    EXPECT_EQ(p.get_selected_trigger_start_tick(), -1);
    EXPECT_EQ(p.intersectTriggers(29).value().start, 20);

    EXPECT_TRUE(p.select_trigger(9));
    EXPECT_TRUE(p.select_trigger(20));
    EXPECT_EQ(p.get_selected_trigger_start_tick(), 20);
    EXPECT_EQ(p.get_selected_trigger_end_tick(), 29);
    p.del_selected_trigger();
    p.del_trigger(39);
    EXPECT_EQ(triggers_of(p), "*20-29 40-49");
    p.del_trigger(40);
    p.unselect_triggers();
    EXPECT_EQ(triggers_of(p), "20-29");
}

TEST(Triggers, UndoRestoresThemUnselected)
{
    sequence p;
    add_triggers_to(p, "*0-9");
    p.push_trigger_undo();
    EXPECT_EQ(triggers_of(p), "*0-9");
    p.clear_triggers();
    p.pop_trigger_undo();
    p.pop_trigger_undo();
    EXPECT_EQ(triggers_of(p), "0-9");
}

// Holds the lock for the whole walk, because get_next_trigger() advances a marker kept in the
// pattern. free_from is one past the last end, so touching triggers pass and overlapping or
// unsorted ones fail.
bool triggers_are_sound(sequence& p)
{
    const std::lock_guard guard{p};
    long free_from = 0;
    p.reset_draw_trigger_marker();
    while (const trigger* t = p.get_next_trigger()) {
        if (t->m_tick_start < free_from || !within(t->m_tick_end, t->m_tick_start, c_max_tick))
            return false;
        free_from = t->m_tick_end + 1;
    }
    return true;
}

TEST(Triggers, StaySortedDisjointAndNonEmptyWhateverIsDone)
{
    std::mt19937 random{1};
    // A few ticks only, so that edges meet all the time.
    long origin = 0;
    const auto tick = [&] { return origin + static_cast<long>(random() % 64) - 4; };
    // Lengths run from -2 up to 3 or 37, so that empty and negative ones occur.
    const auto length = [&] { return static_cast<long>(random() % (random() % 2 ? 6 : 40)) - 2; };
    const edit operations[] = {
        [&](sequence& p) { p.add_trigger(tick(), length(), tick(), false); },
        [&](sequence& p) { p.add_trigger(tick(), length(), tick(), true); },
        [&](sequence& p) { p.split_trigger(tick()); },
        [&](sequence& p) { p.grow_trigger(tick(), tick(), length()); },
        [&](sequence& p) { p.select_trigger(tick()); },
        [&](sequence& p) { drag(start_edge, tick())(p); },
        [&](sequence& p) { drag(end_edge, tick())(p); },
        [&](sequence& p) { drag(whole, tick())(p); },
        [&](sequence& p) { p.move_triggers(std::max(tick(), 0L), length(), random() % 2); },
        [&](sequence& p) { p.copy_triggers(std::max(tick(), 0L), length()); },
        &sequence::cut_selected_trigger,
        &sequence::paste_trigger,
        &sequence::push_trigger_undo,
        &sequence::pop_trigger_undo,
    };

    for (int round = 0; round < 2000; ++round) {
        // Every fourth round works around the upper limit, with ticks from 54 below to 9 above
        // c_max_tick.
        origin = round % 4 == 0 ? c_max_tick - 50 : 0;
        sequence p;
        for (int step = 0; step < 50; ++step) {
            const std::string before = triggers_of(p);
            const std::size_t chosen = random() % std::size(operations);
            operations[chosen](p);
            ASSERT_TRUE(triggers_are_sound(p))
                << "operation " << chosen << " turned " << before << " into " << triggers_of(p);
        }
    }
}

}  // namespace
