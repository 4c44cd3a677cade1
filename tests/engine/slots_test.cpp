/*
 * Checks how the engine manages its 1024 slots: placing, deleting and editing patterns, switching
 * them under the control status, and editing song time. The fixture's helpers fill slots and turn
 * their state into short strings such as 10q. A pattern open in an editor is the special case of
 * ownership: it leaves its slot when deleted but lives until finish_editing(). Engine calls that
 * take a slot must also cope with empty slots and numbers out of range.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

struct Slots : rig, testing::Test {
    /// One character for each of the first slots: 1 if it plays, q if it is queued to.
    std::string states(int slots = 3)
    {
        // The slots asked for must be filled, since the pattern is used without a check. A queued
        // pattern shows q even if it is playing.
        std::string text;
        for (int slot = 0; slot < slots; ++slot) {
            const sequence& p = *engine->get_sequence(slot);
            text += p.get_queued() ? 'q' : p.get_playing() ? '1' : '0';
        }
        return text;
    }

    void fill(const std::string& playing)
    {
        // Each call takes the first empty slot from 0 upward, so earlier patterns stay in place.
        for (const char state : playing)
            pattern(0).set_playing(state == '1');
    }

    std::pair<long, long> markers() { return {engine->get_left_tick(), engine->get_right_tick()}; }
};

TEST_F(Slots, APatternTakesTheFirstEmptySlotUpwardOrStaysTheCallers)
{
    for (const int slot : {5, 6, 1023})
        pattern(slot);
    auto offered = std::make_unique<sequence>();
    // 1023 is taken with nothing above it, and the rest are out of range. Cut down to 32 bits, the
    // last would become the valid slot 0.
    for (const long slot : {1023L, 1024L, -1L, -32L, 1L << 32}) {
        EXPECT_EQ(engine->add_sequence(std::move(offered), slot), nullptr) << slot;
        // A refused pattern still belongs to the caller, which lets the loop offer it again.
        ASSERT_NE(offered, nullptr);
    }
    const sequence* placed = offered.get();
    // 5 and 6 are taken, so it ends up in 7.
    EXPECT_EQ(engine->add_sequence(std::move(offered), 5), placed);
    EXPECT_EQ(engine->get_sequence(7), placed);
    EXPECT_FALSE(engine->is_active(0));
}

TEST_F(Slots, ACopyOfAPatternWithoutBusesCanBeHeard)
{
    // This pattern never was in a slot, so the engine has to give its copy the means to sound.
    const sequence never_filled;
    engine->new_sequence(0, never_filled)->play_note_on(60);
    EXPECT_EQ(heard(), "+60");
}

TEST_F(Slots, AnEmptiedSlotFallsSilentAndIsRedrawnOnceByEachView)
{
    pattern(3, "60@0-96").set_playing(true);
    engine->play(0);
    engine->delete_sequence(3);
    engine->delete_sequence(-1);
    EXPECT_EQ(heard(), "+60 -60");
    EXPECT_FALSE(engine->is_active(3));

    for (const auto ask : {&perform::is_dirty_main, &perform::is_dirty_edit,
                           &perform::is_dirty_perf, &perform::is_dirty_names}) {
        // The first ask answers true and clears the mark of that view alone; the second, at the
        // start of the loop below, is already false.
        EXPECT_TRUE(std::invoke(ask, engine, 3));
        for (const int slot : {3, 4, -1, 1024})
            EXPECT_FALSE(std::invoke(ask, engine, slot)) << slot;
    }
}

TEST_F(Slots, APatternInAnEditorOutlivesItsSlotUntilTheEditorCloses)
{
    sequence& edited = pattern(0, "60@0-96");
    edited.m_editing = true;
    edited.set_thru(true);
    edited.set_playing(true);
    engine->set_sequence_input(&edited);
    engine->play(0);
    engine->set_screen_set_notepad(2, "Verse");

    engine->clear_all();
    EXPECT_EQ(heard(), "+60 -60");
    EXPECT_EQ(engine->get_screen_set_notepad(2), "");
    EXPECT_FALSE(engine->is_active(0));
    // The slot is empty but still counts as in edit, until a new pattern takes it over.
    EXPECT_TRUE(engine->is_sequence_in_edit(0));

    pattern(0, "70@0-96");
    EXPECT_FALSE(engine->is_sequence_in_edit(0));
    engine->delete_sequence(0);
    // The input target is still the edited pattern, which is off its slot and not recording: the
    // note sounds through it but is not stored.
    receive(c_note_on, 61, 100);
    EXPECT_EQ(events_of(edited), "60@0-96");

    // Ends the held 61 and the pattern's life. The reference must not be used after this, and 62
    // finds no target.
    engine->finish_editing(&edited);
    receive(c_note_on, 62, 100);
    EXPECT_EQ(heard(), "+61 -61");
    EXPECT_FALSE(engine->is_sequence_in_edit(0));
}

TEST_F(Slots, DeletingAPatternInAnEditorEndsItsNotes)
{
    sequence& edited = pattern(0, "60@0-96");
    edited.m_editing = true;
    edited.set_playing(true);
    engine->play(0);
    engine->delete_sequence(0);
    EXPECT_EQ(heard(), "+60 -60");
}

TEST_F(Slots, ClosingAnEditorLeavesAPatternInItsSlot)
{
    sequence& edited = pattern(0);
    edited.m_editing = true;
    engine->finish_editing(&edited);
    EXPECT_EQ(engine->get_sequence(0), &edited);
    EXPECT_FALSE(engine->is_sequence_in_edit(0));
}

TEST_F(Slots, ReplaceLeavesOnlyTheChosenPatternAndIsUsedUp)
{
    fill("111");
    engine->set_sequence_control_status(c_status_replace);
    // Slot 9 is empty, so replace is not used up by it.
    engine->sequence_playing_toggle(9);
    // Slot 1 was already on and stays on, where a plain toggle would have switched it off.
    engine->sequence_playing_toggle(1);
    EXPECT_EQ(states(), "010");
    engine->sequence_playing_toggle(2);
    EXPECT_EQ(states(), "011");
}

TEST_F(Slots, QueueHoldsOverReplace)
{
    fill("110");
    engine->set_sequence_control_status(c_status_replace | c_status_queue);
    // The pattern is queued, the others play on, and replace remains set for later.
    engine->sequence_playing_toggle(2);
    EXPECT_EQ(states(), "11q");
    engine->unset_sequence_control_status(c_status_queue);
    EXPECT_EQ(engine->get_sequence_control_status(), c_status_replace);
}

TEST_F(Slots, ASnapshotRestoresItsPatternsAndSwitchesLaterOnesOff)
{
    fill("101");
    engine->set_sequence_control_status(c_status_snapshot);
    engine->sequence_playing_off(0);
    engine->sequence_playing_on(1);
    engine->delete_sequence(2);
    // The new patterns go to slots 2 and 3.
    fill("11");
    EXPECT_EQ(states(4), "0111");
    // Slots 0 and 1 return to their state in the snapshot. Slot 2 was on then, but holds a
    // different pattern now, so it goes off like slot 3.
    engine->unset_sequence_control_status(c_status_snapshot);
    EXPECT_EQ(states(4), "1000");
}

TEST_F(Slots, MarkersPushEachOtherABarAway)
{
    engine->set_left_tick(3072);
    EXPECT_EQ(markers(), std::pair(3072L, 3840L));
    // A right marker before tick 768 would leave no bar to its left, so it is ignored.
    engine->set_right_tick(767);
    EXPECT_EQ(markers(), std::pair(3072L, 3840L));
    // The left marker would no longer lie before the right one and moves to 3072 - 768 = 2304.
    engine->set_right_tick(3072);
    EXPECT_EQ(markers(), std::pair(2304L, 3072L));
    engine->set_right_tick(768);
    EXPECT_EQ(markers(), std::pair(0L, 768L));
}

TEST_F(Slots, SongTimeBetweenTheMarkersIsEditedInEveryPattern)
{
    sequence& first = pattern(0);
    sequence& last = pattern(1023);
    add_triggers_to(first, "0-2303");
    add_triggers_to(last, "768-1535");
    const auto song = [&] { return triggers_of(first) + " / " + triggers_of(last); };
    engine->set_left_tick(768);
    engine->set_right_tick(1536);

    engine->push_trigger_undo();
    // Opens a gap of 768 ticks at the left marker. The first pattern's trigger is split there, and
    // what followed starts at 1536.
    engine->move_triggers(true);
    EXPECT_EQ(song(), "0-767 1536-3071 / 1536-2303");
    EXPECT_EQ(engine->get_max_trigger(), 3071);
    // Closes the gap again. Copying then repeats ticks 768 to 1535 and moves later triggers back
    // by 768.
    engine->move_triggers(false);
    engine->copy_triggers();
    EXPECT_EQ(song(), "0-767 768-1535 1536-3071 / 768-1535 1536-2303");
    // One undo takes back all three edits, since the state was saved once before them.
    engine->pop_trigger_undo();
    engine->clear_sequence_triggers(0);
    EXPECT_EQ(song(), " / 768-1535");

    engine->mute_all_tracks();
    EXPECT_TRUE(first.get_song_mute() && last.get_song_mute());
}

TEST_F(Slots, DefaultKeysRunDownTheColumnsOfTheKeyboard)
{
    EXPECT_EQ(engine->m_key_map.size(), 32U);
    // Positions count four keys down a column, then go to the next: 1, q, a, z are 0 to 3, and w
    // is 4 + 1 = 5.
    for (const auto& [key, position] : {std::pair{'1', 0}, {'z', 3}, {'w', 5}, {',', 31}})
        EXPECT_EQ(engine->m_key_map.at(key), position);
}

}  // namespace
