/*
 * Runs the engine on its input and output threads against a fake MIDI device, and checks that
 * transport, incoming MIDI and pattern edits hold up while those threads play. A test sets up
 * patterns and perhaps a sink, launches the threads, then drives the engine and polls for a tick
 * or a message. Sinks may capture a test's locals by reference, so such a test resets the engine
 * before those locals go out of scope.
 */
#include "base/globals.hpp"
#include "base/timing.hpp"
#include "support/rig.hpp"

#include <gmock/gmock.h>

namespace {

/// Some note of this pattern is always sounding.
constexpr const char* c_legato = "60@0-30 62@12-42 64@24-47 65@40- 65@-10";
// Note 65 starts at tick 40 and ends at tick 10 of the next repeat, which bridges the wrap at 48.
constexpr long c_legato_length = 48;

struct Threads : rig, testing::Test {
    Threads() { engine->set_bpm(c_max_bpm); }
    ~Threads() override
    {
        engine.reset();
        global_stats = false;
    }

    void launch()
    {
        engine->launch_input_thread();
        engine->launch_output_thread();
    }

    bool reaches(long tick)
    {
        return eventually([&] { return engine->m_current_tick >= tick; });
    }
};

TEST_F(Threads, AStopWithinAPassLeavesNothingSoundingAndNothingToFollow)
{
    pattern(0, c_legato, c_legato_length).set_playing(true);
    engine->get_master_midi_bus()->set_clock(0, clock_e::pos);
    std::atomic<int> starts = 0;
    std::atomic<int> messages = 0;
    fake_midi::set_sink([&](const fake_midi::message& m) {
        ++messages;
        if (m.status == c_midi_start) {
            ++starts;
            sleep_ms(10);  // The pass has begun, and has yet to play the pattern.
        }
    });
    launch();

    for (int round = 1; round <= 5; ++round) {
        engine->start(false);
        // Stopping as soon as this round's Start is counted lands in the sink's 10 ms sleep, in
        // the middle of a pass.
        EXPECT_TRUE(eventually([&] { return starts == round; }));
        engine->stop();
        const int messages_at_stop = messages;
        sleep_ms(10);
        EXPECT_EQ(messages, messages_at_stop);
        EXPECT_EQ(fake_midi::sounding_notes(), 0);
    }
    engine.reset();  // Its last Stop goes to the sink.
}

TEST_F(Threads, AStartRightAfterAStopBeginsANewRunInItsOwnMode)
{
    constexpr long song_start = 100'000'000;
    engine->set_left_tick(song_start);
    launch();
    for (int round = 0; round < 10; ++round) {
        engine->start(false);
        ASSERT_TRUE(reaches(1));
        // A position left over from the last round's song would satisfy reaches(1) at once, but
        // fail here.
        ASSERT_LT(engine->m_current_tick, song_start);
        engine->stop();
        engine->start(true);
        ASSERT_TRUE(reaches(song_start));
        engine->stop();
    }
}

// A busy machine makes notes late, but none early and not all of them late.
TEST_F(Threads, PlaybackKeepsTheTempo)
{
    // A sixteenth in milliseconds, 125 at 120 BPM. The division rounds down, so due_ms is at or
    // before the true time and the check for early notes stays fair.
    constexpr long note_ms = 60'000 / c_max_bpm / 4;
    pattern(0, "60@0-", c_ticks_per_sixteenth).set_playing(true);
    std::atomic<bool> on_time = false;
    const long start_ms = clock_ms();
    fake_midi::set_sink([&, due_ms = 0L, first_ms = 0L](const fake_midi::message& m) mutable {
        if (m.status != c_note_on)
            return;
        const long sent_ms = clock_ms();
        EXPECT_GE(sent_ms - start_ms, due_ms);
        if (due_ms == 0)
            first_ms = sent_ms;
        // Lateness is measured from the first note, which takes the start-up delay out, and is
        // judged after a second of play, when a wrong tempo has had time to add up.
        if (due_ms >= 1000 && sent_ms - first_ms < due_ms + note_ms)
            on_time = true;
        due_ms += note_ms;
    });
    launch();
    engine->start(false);
    EXPECT_TRUE(eventually([&] { return on_time.load(); }));
    engine.reset();
}

TEST_F(Threads, NoIncomingClockPulseIsLost)
{
    constexpr long pulses = 5000;
    launch();
    fake_midi::receive(c_keyboard, c_midi_start);
    for (int pulse = 0; pulse < pulses; ++pulse) {
        fake_midi::receive(c_keyboard, c_midi_clock);
        // Waiting after pulses 0, 50, 100 and so on leaves at most 50 unread, half of what fits.
        if (pulse % 50 == 0)  // The input's buffer holds 100.
            eventually([&] { return !engine->get_master_midi_bus()->is_more_input(); });
    }
    ASSERT_TRUE(reaches(pulses * c_ticks_per_clock));
    // 5000 pulses of 8 ticks make 40,000; equality also catches a pulse counted twice.
    EXPECT_EQ(engine->m_current_tick, pulses * c_ticks_per_clock);
}

TEST_F(Threads, NoControlStatusBitIsLostToAnotherThread)
{
    std::atomic<int> lost = 0;
    // Even steps press and odd steps release. An unguarded read-modify-write in one thread could
    // write back an old value of the other's bit.
    const auto press_often = [&](int index, int bit) {
        for (int i = 0; i < 200'000; ++i) {
            const bool held = i % 2 == 0;
            engine->handle_midi_control(index, held);
            if (((engine->get_sequence_control_status() & bit) != 0) != held)
                ++lost;
        }
    };
    std::thread other{press_often, c_midi_control_queue, c_status_queue};
    press_often(c_midi_control_replace, c_status_replace);
    other.join();
    EXPECT_EQ(lost, 0);
}

// What goes wrong here is mostly for the sanitizers to see.
TEST_F(Threads, PatternsComeAndGoUnderPlaybackRecordingAndControl)
{
    *engine->get_midi_control_toggle(0) = {true, false, c_note_on, 70, 0, 127};
    *engine->get_midi_control_on(c_midi_control_snapshot) = {true, true, c_note_on, 71, 64, 127};
    engine->get_master_midi_bus()->set_clock(0, clock_e::pos);
    engine->m_looping = true;
    launch();
    const std::jthread player{[](const std::stop_token& stop) {
        for (int i = 0; !stop.stop_requested(); ++i) {
            fake_midi::receive(c_keyboard, c_note_on, 70 + i % 2, i % 128);
            if (i % 100 == 0)
                fake_midi::receive(c_keyboard, c_song_position, i % 128);
            std::this_thread::sleep_for(std::chrono::microseconds{100});
        }
    }};

    for (int round = 0; round < 200; ++round) {
        // Twenty rounds in song mode alternate with twenty live ones. The stop after rounds 19, 39
        // and so on matters, as a start during a run keeps the old mode.
        engine->start(round / 20 % 2 == 0);
        sequence& p = pattern(0, c_legato, c_legato_length);
        add_triggers_to(p, "0-99999");
        p.m_editing = round % 3 == 0;
        p.set_playing(true);
        p.set_recording(true);
        p.set_thru(true);
        engine->set_sequence_input(round % 2 == 0 ? &p : nullptr);
        sleep_ms(1);

        p.push_undo();
        p.select_note_events(0, 127, c_legato_length, 0, sequence::e_select_hits);
        p.move_selected_notes(1, 1);
        p.pop_undo();
        p.set_midi_channel(round % 16);
        engine->new_sequence(1, p)->set_playing(true);
        engine->set_right_tick(768 + round);
        engine->copy_triggers();
        sleep_ms(1);

        // Read before the deletion, since p may be gone after it unless it is being edited. An
        // edited pattern is handed back through finish_editing().
        const bool editing = p.m_editing;
        engine->delete_sequence(0);
        engine->clear_all();
        if (editing)
            engine->finish_editing(&p);
        ASSERT_EQ(fake_midi::sounding_notes(), 0) << "round " << round;
        if (round % 20 == 19)
            engine->stop();
    }
}

// Leaves two sources of hanging notes: the repeating pattern, and key 70 held through a pattern
// that was deleted while edited.
TEST_F(Threads, ShuttingDownInMidSongLeavesNoNoteSounding)
{
    pattern(0, c_legato, c_legato_length).set_playing(true);
    sequence& edited = pattern(1);
    edited.m_editing = true;
    edited.set_thru(true);
    engine->set_sequence_input(&edited);
    engine->delete_sequence(1);
    receive(c_note_on, 70, 100);
    launch();
    engine->start(false);
    ASSERT_TRUE(reaches(c_legato_length));

    engine.reset();
    EXPECT_EQ(fake_midi::sounding_notes(), 0);
    EXPECT_EQ(fake_midi::open_streams(), 0);
}

// The sink delays a pass by 15 ms per message, past the last bin at 9900 us, which must then not
// be zero. At 250 BPM a clock lasts 60,000,000 / 250 / 24 = 10,000 us. The histograms come out at
// shutdown, hence the reset inside the capture.
TEST_F(Threads, StatisticsReportALatePassAndEndWithTheRun)
{
    global_stats = true;
    engine->set_bpm(250);
    pattern(0, "60@0-700").set_playing(true);
    fake_midi::set_sink([](const fake_midi::message&) { sleep_ms(15); });
    const std::string printed = printed_by([&] {
        launch();
        engine->start(false);
        EXPECT_TRUE(reaches(1));
        engine.reset();
    });
    EXPECT_THAT(printed, testing::StartsWith("underrun\n"));
    EXPECT_THAT(printed,
                testing::ContainsRegex("\\[9900\\]\\[ *[1-9][0-9]*\\]\n\n\n-- clock width --\n"
                                       "optimal : \\[10000\\]us\n"));
}

}  // namespace
