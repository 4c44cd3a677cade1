/*
 * Feeds MIDI messages to the engine's input and checks where they end up: recorded in a pattern,
 * sounded through it, or taken as control messages. The input target decides between these, so the
 * recording and thru tests first choose one with target(), send messages with receive(), then read
 * the pattern's events and the output. The control tests set no target and fill the on, off and
 * toggle tables instead. Reading the output empties it, so a check sees what came since the
 * previous one.
 */
#include "base/globals.hpp"
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

using fake_midi::messages;

struct Input : rig, testing::Test {
    // The switches are globals that outlive the fixture, so they are turned off for the tests that
    // follow.
    ~Input() override { global_showmidi = global_pass_sysex = false; }

    sequence& target(bool recording, bool thru)
    {
        sequence& p = pattern(0);
        p.set_recording(recording);
        p.set_thru(thru);
        engine->set_sequence_input(&p);
        return p;
    }
};

/// Answers to the upper half of a controller's values.
midi_control controller(int number, bool inverse = false)
{
    return {true, inverse, c_control_change, number, 64, 127};
}

TEST_F(Input, IsRecordedAtThePatternPositionAndPairedAsItArrives)
{
    sequence& p = target(true, false);
    const auto receive_at = [&](long tick, int status, int note, int velocity) {
        engine->play(tick);
        receive(status, note, velocity);
    };
    // The pattern is 768 ticks long, so tick 1000 is recorded at 1000 - 768 = 232.
    receive_at(1000, 0x95, 60, 100);
    EXPECT_EQ(events_of(p), "60@232-");
    // A note-on with velocity 0 counts as a note-off and ends the note at 1100 - 768 = 332.
    receive_at(1100, 0x95, 60, 0);
    // 1530 falls at 762 and 1540 at 4 of the next lap. Notes are not paired across the pattern's
    // end, so both events stay alone.
    receive_at(1530, 0x90, 61, 100);
    receive_at(1540, 0x80, 61, 0);
    EXPECT_EQ(events_of(p), "61@-4 60@232-332 61@762-");
    EXPECT_EQ(heard(), "");
}

TEST_F(Input, ThruSoundsOnThePatternsBusAndChannelAndSuspendsControl)
{
    *engine->get_midi_control_toggle(0) = controller(7);
    sequence& p = target(false, true);
    p.set_midi_bus(1);
    p.set_midi_channel(9);
    // Arrives on channel 2 and leaves on channel 9 of the pattern's bus. It also fits toggle entry
    // 0, yet must not switch the pattern while that is the input target.
    receive(0xB2, 7, 100);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0xB9, 7, 100, c_drums}}));
    EXPECT_EQ(events_of(p), "");
    EXPECT_FALSE(p.get_playing());

    engine->set_sequence_input(nullptr);
    receive(0xB2, 7, 100);
    EXPECT_TRUE(p.get_playing());
}

TEST_F(Input, NotesHeldThroughThruEndWhenTheirNoteOffsCanNoLongerArrive)
{
    const std::function<void(sequence&)> cuts[] = {
        [](sequence& p) { p.set_thru(false); },
        [&](sequence&) { engine->set_sequence_input(nullptr); },
        [&](sequence&) { engine->set_sequence_input(&pattern(9)); },
        [&](sequence&) {
            for (int i = 0; i < 105; ++i)
                fake_midi::receive(c_keyboard, c_sysex);
            // Whether or not this note-off gets through behind the flood, one -60 is expected and
            // no second.
            receive(c_note_off, 60, 0);
        },
        [&](sequence&) {
            fake_midi::set_condition(c_drums, fake_midi::condition::gone);
            engine->get_master_midi_bus()->play(1, {}, 0);  // The inputs close for a moment.
            engine->input_pass();
        },
    };
    for (const auto& cut : cuts) {
        sequence& p = target(false, true);
        // Note 50 ends here and then starts again in playback. A cut that ended more than the held
        // thru note would add a -50.
        receive(c_note_on, 50, 100);
        receive(c_note_off, 50, 0);
        add_to(p, "50@0-700");
        p.set_playing(true);
        p.play(0, false);
        receive(c_note_on, 60, 100);
        // Choosing the same target again must not end the held note.
        engine->set_sequence_input(&p);
        EXPECT_EQ(heard(), "+50 -50 +50 +60");
        cut(p);
        EXPECT_EQ(heard(), "-60");
    }
}

TEST_F(Input, DeletingTheRecordingTargetEndsItsNotesAndItsInput)
{
    target(true, true);
    receive(c_note_on, 60, 100);
    engine->delete_sequence(0);
    // The engine was handed a pointer to the pattern. Deletion has to drop it, so 61 is not heard.
    receive(c_note_on, 61, 100);
    EXPECT_EQ(heard(), "+60 -60");
}

TEST_F(Input, SystemExclusiveIsShownButNeitherSentNorRecorded)
{
    global_showmidi = global_pass_sysex = true;
    sequence& p = target(true, true);
    const std::string dump = printed_by([&] {
        receive(c_sysex, 0x7E, 0x01);
        // Continues the dump begun above and gets no line of its own; neither do the clock and
        // 0xFE.
        receive(0x12, 0x34, c_sysex_end);
        receive(c_midi_clock);
        receive(0xFE);
        receive(0xB5, 7, 100);
    });
    EXPECT_EQ(dump, "[000000] [0003] F0 \n[000000] [0003] B0 07 64\n");
    EXPECT_EQ(heard(), "B0:7:100");
    EXPECT_EQ(events_of(p), "B0:7:100@0");
}

TEST_F(Input, AToggleEntrySwitchesItsSlotOfTheControlledSet)
{
    // Slot 3 of set 1 is 32 + 3 = 35.
    sequence& p = pattern(35);
    *engine->get_midi_control_toggle(3) = {true, true, c_note_on, 36, 10, 20};
    *engine->get_midi_control_toggle(c_midi_control_replace) = {true, true, c_note_on, 36, 0, 127};
    engine->set_offset(1);

    // Both limits count and the channel does not. Although the entry is inverse, 9 and 21 change
    // nothing: toggling ignores that flag.
    const struct {
        int status, note, velocity;
        bool toggles;
    } cases[] = {{0x90, 36, 10, true},  {0x9F, 36, 20, true},  {0x90, 36, 9, false},
                 {0x90, 36, 21, false}, {0x90, 37, 15, false}, {0x80, 36, 15, false}};
    for (const auto& c : cases) {
        const bool was_playing = p.get_playing();
        receive(c.status, c.note, c.velocity);
        EXPECT_EQ(p.get_playing() != was_playing, c.toggles) << "case " << &c - cases;
    }

    // The toggle entry at c_midi_control_replace fits this note too, but must switch no pattern
    // and leave the control status at 0.
    sequence& beyond_the_set = pattern(32 + c_midi_control_replace);
    engine->get_midi_control_toggle(3)->active = false;
    receive(0x90, 36, 15);
    EXPECT_FALSE(p.get_playing() || beyond_the_set.get_playing());
    EXPECT_EQ(engine->get_sequence_control_status(), 0);
    EXPECT_EQ(engine->get_midi_control_on(c_midi_controls), nullptr);
}

TEST_F(Input, EveryMatchingOnAndOffEntryActsAndInverseOnesActOutOfRange)
{
    *engine->get_midi_control_on(0) = controller(1);
    *engine->get_midi_control_on(1) = controller(1, true);
    *engine->get_midi_control_off(2) = controller(1);
    *engine->get_midi_control_off(3) = controller(1, true);
    *engine->get_midi_control_on(4) = controller(1);
    // Entry 4 now points to slot 36, which is empty; a match there must do no harm.
    engine->set_offset(1);
    const sequence* patterns[] = {&pattern(32), &pattern(33), &pattern(34), &pattern(35)};
    const auto playing_after = [&](int value) {
        receive(c_control_change, 1, value);
        std::string states;
        for (const sequence* p : patterns)
            states += p->get_playing() ? '1' : '0';
        return states;
    };
    // 10 is out of range, so only the inverse entries act, and in reverse: the on entry switches
    // 33 off, the off entry switches 35 on.
    EXPECT_EQ(playing_after(10), "0001");
    engine->sequence_playing_on(34);
    // In range, inverse entries act like plain ones: 32 and 33 go on, 34 and 35 go off.
    EXPECT_EQ(playing_after(100), "1100");
    EXPECT_EQ(playing_after(10), "1001");
}

TEST_F(Input, ControlsStepTempoAndScreenSetAndHoldTheStatus)
{
    for (int index = c_slots_per_set; index < c_midi_controls; ++index)
        *engine->get_midi_control_on(index) = controller(index, true);
    const auto control = [&](int index, int value = 127) {
        receive(c_control_change, index, value);
    };

    for (const auto& [from, index, to] :
         {std::tuple{120, 32, 121}, {120, 33, 119}, {900, 32, 500}, {0, 33, 20}}) {
        engine->set_bpm(from);
        // A value of 0 is outside 64 to 127, but the inverse entry still steps the tempo. The last
        // two rows end at the limits 500 and 20.
        control(index, 0);
        EXPECT_EQ(engine->get_bpm(), to);
    }

    // Stepping down from set 0 wraps to 31, and stepping up wraps back.
    control(35);
    EXPECT_EQ(engine->get_screenset(), 31);
    control(34);
    EXPECT_EQ(engine->get_screenset(), 0);

    // The status bit is held from the value in range until the one out of range.
    for (const auto& [index, bit] : {std::pair{36, 1}, {37, 2}, {38, 4}}) {
        control(index);
        EXPECT_EQ(engine->get_sequence_control_status(), bit);
        control(index, 0);
        EXPECT_EQ(engine->get_sequence_control_status(), 0);
    }
}

}  // namespace
