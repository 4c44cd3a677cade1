/*
 * Steps playback by hand, without launching threads, and compares the MIDI sent and the tick
 * reached with exact expectations. Tests start a run, let time pass and read what was heard since
 * the last reading, written as +note, -note and transport messages. The first pass of a run plays
 * its starting tick and does not count the time before it, so later waits add up from there.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

/// One tick passes per millisecond.
struct Transport : rig, testing::Test {
    Transport() { buses.set_ppqn(60'000 / c_default_bpm); }

    /// Starts playback and runs its first pass.
    void start(bool song_mode)
    {
        engine->start(song_mode);
        pass();
    }

    std::string heard_after(long ticks)
    {
        pass(ticks);
        return heard();
    }

    // Positions count sixteenths of 48 ticks and travel as two seven-bit halves, low one first:
    // tick 7776 is 162, sent as 34 and 1.
    void receive_position(long tick)
    {
        const int sixteenths = static_cast<int>(tick / c_ticks_per_sixteenth);
        receive(c_song_position, sixteenths % 128, sixteenths / 128);
    }

    /// Loops from tick 768 up to tick 1536 over notes 1, 2 and 3.
    void prepare_loop()
    {
        add_triggers_to(pattern(0, "1@0-1 2@10-11 3@760-"), "0-99999");
        engine->set_left_tick(768);
        engine->set_right_tick(1536);
    }

    long tick() const { return engine->m_current_tick; }

    // Dangles once a test resets the engine, so no use may follow.
    mastermidibus& buses = *engine->get_master_midi_bus();
};

// A 4 ms pass at 120 BPM is 1.536 ticks, so fractions must carry over: 250 passes make one second,
// or 384 ticks. The 20,000 passes of 3 ms make a minute, or 137 beats of 192.
TEST_F(Transport, TicksAddUpExactlyAtTheTempoOfEachPass)
{
    buses.set_ppqn(c_ticks_per_quarter);
    engine->set_bpm(120);
    start(false);
    for (int i = 0; i < 250; ++i)
        pass(4);
    EXPECT_EQ(tick(), 384);

    engine->set_bpm(137);
    for (int i = 0; i < 20'000; ++i)
        pass(3);
    EXPECT_EQ(tick(), 384 + 137 * 192);
}

// The switch falls at tick 768, between the readings at 765 and 770: note 2 at 767 still sounds,
// and note 3 is the second pattern's tick 0.
TEST_F(Transport, QueuedPatternsSwitchOnTheirBoundary)
{
    pattern(0, "1@0-5 2@767-").set_playing(true);
    pattern(1, "3@0-5 4@767-");
    start(false);
    heard_after(760);
    engine->set_sequence_control_status(c_status_queue);
    engine->sequence_playing_toggle(0);
    engine->sequence_playing_toggle(1);
    EXPECT_EQ(heard_after(5), "");
    EXPECT_EQ(heard_after(5), "+2 -2 +3");
}

TEST_F(Transport, ALiveStopEndsNotesAndRewindsButKeepsPatternsOn)
{
    pattern(0, "60@0-700").set_playing(true);
    buses.set_clock(0, clock_e::pos);
    start(false);
    EXPECT_EQ(heard_after(8), "start +60 clock clock");

    engine->stop();
    EXPECT_EQ(heard(), "-60 stop");
    EXPECT_EQ(tick(), 0);
    EXPECT_EQ(heard_after(100), "");  // The pass that was already on its way.
    engine->stop();

    start(false);
    EXPECT_EQ(heard(), "start +60 clock");
}

TEST_F(Transport, TheSongStartsAtTheLeftMarkerAndStopsWithPatternsOff)
{
    sequence& in_song = pattern(0, "60@0-700");
    add_triggers_to(in_song, "0-9999");
    pattern(1, "61@0-700").set_playing(true);
    buses.set_clock(0, clock_e::pos);
    engine->set_left_tick(1536);

    engine->start(true);
    in_song.toggle_queued();
    EXPECT_EQ(heard_after(100), "continue position:32 +60 clock");
    EXPECT_EQ(tick(), 1536);
    engine->stop();
    EXPECT_FALSE(in_song.get_playing());
}

// Stopping a song turns patterns off; a second stop, with nothing running, must not do so again.
TEST_F(Transport, PatternsArmedAfterASongRunStayOn)
{
    sequence& armed = pattern(0, "60@0-700");
    start(true);
    engine->stop();
    armed.set_playing(true);
    engine->stop();
    receive(c_midi_start);
    EXPECT_EQ(heard_after(4), "+60");
}

TEST_F(Transport, AStartChangesTheModeOnlyAfterAStop)
{
    pattern(0, "60@10-700").set_playing(true);
    engine->set_left_tick(1536);
    start(false);
    engine->start(true);
    EXPECT_EQ(heard_after(10), "+60");

    engine->stop();
    engine->start(true);
    EXPECT_EQ(heard_after(4), "-60");
    EXPECT_EQ(tick(), 1536);
}

// Tick 1000 is 232 in the pattern's second repeat. It has been played already, so the first note
// to sound is the one at 233.
TEST_F(Transport, APatternPlacedInMidRunJoinsAtTheCurrentTick)
{
    start(false);
    pass(1000);
    pattern(0, "1@0-1 2@232-233 3@233-240").set_playing(true);
    EXPECT_EQ(heard_after(4), "+3");
}

// From 1523, 16 ticks reach 1539, which wraps to 771. The clock counts on from 1539 and is next
// due at 1544. The last wait spans nearly five loops in one pass, yet their content is played
// once.
TEST_F(Transport, TheLoopPlaysToItsEndAndKeepsTheOvershootWhileTheClockRunsOn)
{
    prepare_loop();
    engine->m_looping = true;
    start(true);
    heard_after(755);
    buses.set_clock(0, clock_e::pos);
    EXPECT_EQ(heard_after(16), "+3 -3 +1 -1 clock clock");
    EXPECT_EQ(tick(), 771);
    EXPECT_EQ(heard_after(7), "+2 clock");
    buses.set_clock(0, clock_e::off);

    EXPECT_EQ(heard_after(5 * 768 - 5), "-2 +3 -3 +1 -1");
    EXPECT_EQ(tick(), 773);
}

// 15,000 passes of 4 ms are a minute, or 28,800 ticks at 150 BPM, which leaves 800 after the
// wraps.
TEST_F(Transport, LoopingLosesNoFractionOfATick)
{
    buses.set_ppqn(c_ticks_per_quarter);
    engine->set_right_tick(1000);
    engine->m_looping = true;
    start(true);
    for (int i = 0; i < 15'000; ++i)
        pass(4);
    EXPECT_EQ(tick(), 150 * 192 % 1000);
}

// Playback is at 2768, past the loop's end, and goes straight to the left marker with no overshoot
// kept. Note 3 has no end in the pattern and was started at 1528 and 2296, hence two ends.
TEST_F(Transport, ALoopClosedBehindPlaybackResumesAtTheLeftMarker)
{
    prepare_loop();
    start(true);
    heard_after(2000);
    engine->m_looping = true;
    EXPECT_EQ(heard_after(4), "-3 -3 +1");
    EXPECT_EQ(tick(), 768);

    heard_after(500);
    engine->set_right_tick(1000);
    EXPECT_EQ(heard_after(4), "+1");
    EXPECT_EQ(tick(), 768);
}

TEST_F(Transport, LiveModeIgnoresTheLoop)
{
    engine->m_looping = true;
    start(false);
    pass(4000);
    EXPECT_EQ(tick(), 4000);
}

// Tick 7776 is 96 in the pattern, so just note 3 starts; notes 1 and 2 are passed over.
TEST_F(Transport, SongPositionEndsNotesAndJumpsWithoutABurst)
{
    pattern(0, "1@0-700 2@48-700 3@96-700").set_playing(true);
    buses.set_clock(0, clock_e::pos);
    start(false);
    heard();

    receive_position(10 * 768 + 96);
    EXPECT_EQ(heard_after(4), "-1 continue position:162 +3 clock");
    receive_position(48);
    EXPECT_EQ(heard_after(4), "-3 continue position:1 +2 clock");
    EXPECT_EQ(tick(), 52);
}

TEST_F(Transport, SongPositionWhileStoppedWaitsForTheStart)
{
    pattern(0, "1@0-700").set_playing(true);
    buses.set_clock(0, clock_e::pos);
    receive_position(6144);
    EXPECT_EQ(heard_after(4), "");
    receive(c_midi_continue);
    EXPECT_EQ(heard_after(4), "continue position:128 +1 clock");
    pass(4);
    EXPECT_EQ(tick(), 6148);
}

TEST_F(Transport, AQueuedSwitchFollowsAJumpToTheNextBoundary)
{
    sequence& p = pattern(0, "1@0-1 2@760-761");
    start(false);
    // 8400 and 720 both lie 48 ticks before a multiple of 768; 3072 is one itself, so its switch
    // needs no wait.
    for (const auto& [target, wait] : {std::pair{7680 + 720, 48}, {720, 48}, {3072, 0}}) {
        p.set_playing(false);
        p.toggle_queued();
        heard();
        receive_position(target);
        EXPECT_EQ(heard_after(wait), "+1") << target;
        heard_after(10);
    }
}

TEST_F(Transport, AfterAnIncomingStartOnlyClockMovesPlayback)
{
    sequence& p = pattern(0, "1@0-700 2@16-700");
    add_triggers_to(p, "0-767");
    start(true);
    heard_after(100);

    receive(c_midi_clock);
    receive(c_midi_start);
    p.clear_triggers();
    p.set_playing(true);
    EXPECT_EQ(heard_after(100), "-1 -2 +1");
    receive(c_midi_clock);
    receive(c_midi_clock);
    EXPECT_EQ(heard_after(100), "+2");
    EXPECT_EQ(tick(), 16);

    engine->stop();
    start(false);
    // A start from the engine returns to the internal clock; if counted, this pulse would make the
    // tick 108.
    receive(c_midi_clock);
    pass(100);
    EXPECT_EQ(tick(), 100);
}

// The clock between Stop and Continue is ignored, so the tick stays 8. A position received while
// held is kept for the Continue, whereas a Start goes back to 0.
TEST_F(Transport, AnIncomingStopHoldsFollowedPlaybackUntilContinue)
{
    pattern(0, "1@0-700 2@8-700 3@16-700 4@48-700").set_playing(true);
    receive(c_midi_start);
    pass();
    receive(c_midi_clock);
    receive(c_midi_stop);
    receive(c_midi_clock);
    EXPECT_EQ(heard_after(4), "+1 -1 +2 -2");
    EXPECT_EQ(tick(), 8);

    receive(c_midi_continue);
    receive(c_midi_clock);
    EXPECT_EQ(heard_after(4), "+3");

    receive(c_midi_stop);
    receive_position(48);
    EXPECT_EQ(heard_after(4), "-3");
    receive(c_midi_continue);
    EXPECT_EQ(heard_after(4), "+4");

    receive(c_midi_stop);
    receive(c_midi_start);
    receive(c_midi_clock);
    EXPECT_EQ(heard_after(4), "-4 +1 +2");
}

TEST_F(Transport, AnIncomingStopIsIgnoredOnTheInternalClock)
{
    pattern(0, "1@0-700").set_playing(true);
    start(false);
    receive(c_midi_stop);
    EXPECT_EQ(heard_after(10), "+1");
    EXPECT_EQ(tick(), 10);
}

TEST_F(Transport, ShuttingDownEndsNotesAndStopsClockedDevices)
{
    pattern(0, "60@0-700").set_playing(true);
    buses.set_clock(0, clock_e::pos);
    start(false);
    heard();
    engine.reset();
    EXPECT_EQ(heard(), "-60 stop");
}

// With no run to end, the Stop must come from the shutdown itself.
TEST_F(Transport, ShuttingDownWhileStoppedStillSendsStop)
{
    buses.set_clock(0, clock_e::mod);
    engine.reset();
    EXPECT_EQ(heard(), "stop");
}

}  // namespace
