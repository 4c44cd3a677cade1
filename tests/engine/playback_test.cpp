/*
 * Plays patterns step by step and compares the messages sent, their order and the position
 * reached. play(tick, song_mode) covers the ticks from the current position up to and including
 * its argument, so after play(20) the position is 21, reduced to the pattern's length. With
 * song_mode false the pattern's own on or off state decides what sounds; with true the triggers
 * switch it and shift its content. Two tests use random edits and arrangements with a fixed seed,
 * so a failure can be repeated.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>
#include <random>

namespace {

using fake_midi::messages;

struct Playback : rig, testing::Test {};

TEST_F(Playback, AStepWrapsAroundThePatternAsOftenAsItSpans)
{
    sequence& p = pattern(0, "1@0- 2@12- 3@13- 4@759- 5@760- 6@767-");
    // The pattern is off, so this sounds nothing but moves the position to 760.
    p.play(759, false);
    p.set_playing(true);
    // Covers 760 to 767 and then 0 to 12, since 780 - 768 = 12. Note 3 at 13 is left for the next
    // step.
    p.play(780, false);
    EXPECT_EQ(heard(), "+5 +6 +1 +2");
    EXPECT_EQ(p.get_last_tick(), 13);
    // Goes on from 13, plays one more full lap and ends on tick 0 of the next, which adds the last
    // +1.
    p.play(3 * 768, false);
    EXPECT_EQ(heard(), "+3 +4 +5 +6 +1 +2 +3 +4 +5 +6 +1");
}

TEST_F(Playback, EveryTickIsPlayedOnceWhateverIsEditedBetweenSteps)
{
    constexpr long length = 96;
    sequence& p = pattern(0, "", length);
    p.set_playing(true);
    // Model of the pattern: how many events it should hold at each tick. An event's controller
    // number equals its tick, so a message tells where it came from.
    std::array<int, length> events_at{};
    std::mt19937 random{1};

    for (long next = 0; next < 20'000;) {
        const long tick = random() % length;
        if (random() % 2 == 0) {
            p.add_event({tick, c_control_change, static_cast<int>(tick), 0});
            ++events_at[tick];
        } else {
            p.select_events(tick, tick, c_control_change, tick, sequence::e_select_hits);
            p.mark_selected();
            p.remove_marked();
            events_at[tick] = 0;
        }

        messages due;
        // A step covers 0 to 19 ticks. An empty one asks for the tick already played, and nothing
        // may be repeated.
        for (const long end = next + random() % 20; next < end; ++next)
            due.insert(due.end(), events_at[next % length],
                       {c_control_change, static_cast<int>(next % length)});
        p.play(next - 1, false);
        ASSERT_EQ(fake_midi::take_output(), due) << "before tick " << next;
    }
}

TEST_F(Playback, OnlySoundingNotesAreEndedAndEachAsOftenAsItBegan)
{
    sequence& p = pattern(0, "61@-0 60@1- 60@2- 60@3-4");
    p.set_playing(true);
    p.play(10, false);
    // The note-off for 61 is not sent because 61 never began. Three notes 60 start and one ends,
    // so two remain for set_playing(false) to end.
    EXPECT_EQ(heard(), "+60 +60 +60 -60");
    p.set_playing(false);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0x80, 60, 0}, {0x80, 60, 0}}));
}

TEST_F(Playback, ARepeatedNoteIsEndedBeforeItIsStruckAgain)
{
    // Within a tick the pattern may store a note-on before the note-off of an earlier note of the
    // same pitch. Only the output is rearranged: in the row with 64 and 62, -60 moves ahead of +60
    // while -64 stays last. A note of zero length must still begin before it ends.
    const struct {
        const char* events;
        long from, to;
        const char* output;
    } cases[] = {
        {"60@0-96 60@96-192", 0, 192, "+60 -60 +60 -60"},
        {"60@0-96 60@96-192", 50, 191, "+60"},
        {"60@0-96 60@0-96 60@96-192 60@96-192", 0, 96, "+60 +60 -60 -60 +60 +60"},
        {"64@0-96 60@0-96 62@96-192 60@96-192", 0, 96, "+64 +60 +62 -60 +60 -64"},
        {"60@96-96", 0, 96, "+60 -60"},
        {"60@0-96 60@96-96", 0, 96, "+60 -60 +60 -60"},
        {"60@0-96 60@96-96", 50, 96, "+60 -60"},
        // The last note reaches around the pattern's end.
        {"60@-0 60@0-96 60@700-", 700, 768 + 95, "+60 -60 +60"},
        {"60@-0 60@0-96 60@96-192 60@700-", 0, 191, "+60 -60 +60"},
        {"60@-5 60@96-96 60@700-", 0, 96, "+60 -60"},
    };
    for (const auto& c : cases) {
        sequence& p = pattern(0, c.events);
        const std::string stored = events_of(p);
        p.set_playing(true);
        // Starting at 50 skips the first note-on, so its note-off at 96 must not be sent either.
        p.set_orig_tick(c.from);
        p.play(c.to, false);
        EXPECT_EQ(heard(), c.output) << c.events << " from " << c.from;
        EXPECT_EQ(events_of(p), stored);
    }
}

TEST_F(Playback, TriggersSwitchThePatternAndShiftItsContent)
{
    // A trigger's +N delays the content: with +668, tick 768 plays pattern tick 100. Adjacent
    // triggers let notes ring on if their offsets agree modulo the length, so +768 equals none. A
    // different offset or a gap ends them. The switch-off belongs to the pass that reaches the
    // trigger's last tick, as the row ending at 767 shows.
    const struct {
        const char* triggers;
        bool playing;
        long from, to;
        const char* output;
        bool plays_on;
        // Position after the pass, shifted by the trigger's offset: 771 - 668 = 103.
        long position;
    } cases[] = {
        {"0-767", true, 760, 770, "+4 +5 -4 -5", false, 3},
        {"0-767", true, 760, 767, "+4 +5 -4 -5", false, 0},
        {"0-767 768-1535", true, 760, 770, "+4 +5 +1", true, 3},
        {"0-767 768-1535+768", true, 760, 767, "+4 +5", true, 0},
        {"0-767 768-1535+668", true, 768, 770, "+3", true, 103},
        {"0-767 768-1535+668", true, 760, 770, "+4 +5 -4 -5 +3", true, 103},
        {"0-765 767-1535", true, 760, 770, "+4 -4 +5 +1", true, 3},
        {"759-761", false, 750, 770, "+4 -4", false, 3},
        {"768-1535", false, 750, 778, "+1 +2", true, 11},
        {"1000-1999+232", false, 990, 1010, "+1 +2", true, 11},
        {"1000-1999+1000", false, 1005, 1010, "+2", true, 11},
        {"768-1535", false, 0, 767, "", false, 0},
        {"768-1535", true, 0, 20, "", false, 21},
        {"0-99", true, 760, 780, "", false, 13},
        {"", true, 0, 20, "", false, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        sequence& p = pattern(0, "1@0- 2@10- 3@100- 4@760- 5@767-");
        add_triggers_to(p, c.triggers);
        p.set_playing(c.playing);
        p.set_orig_tick(c.from);
        p.play(c.to, true);
        EXPECT_EQ(heard(), c.output);
        EXPECT_EQ(p.get_playing(), c.plays_on);
        EXPECT_EQ(p.get_last_tick(), c.position);
        engine->delete_sequence(0);
        // Discards the note-offs caused by the deletion, so they don't count for the next case.
        heard();
    }
}

TEST_F(Playback, AnArrangementSoundsTheSameHoweverItIsDividedIntoPasses)
{
    constexpr long length = 48;
    constexpr long song_end = 1000;
    std::mt19937 random{1};
    const auto below = [&](long limit) { return static_cast<long>(random() % limit); };

    for (int round = 0; round < 200; ++round) {
        sequence& p = pattern(0, "60@0-20 60@20-40 62@5-47 64@30- 64@-10 B0:7:1@47", length);
        // A trigger starts at 899 at the latest and lasts at most 90 ticks, so it is over by 988.
        // The last pass, to 1000, therefore leaves no note sounding.
        for (long start = 0; start < song_end - 100;) {
            const long ticks = 1 + below(below(2) == 0 ? 4 : 90);
            // Offsets are 0 or 7, with or without a whole length of 48, to mix neighbours that
            // continue each other with ones that don't.
            p.add_trigger(start, ticks, below(2) * 7 + below(2) * length, false);
            start += ticks + (below(2) == 0 ? 0 : below(6));
        }
        const auto heard_in_passes_of = [&](const std::function<long()>& ticks) {
            p.zero_markers();
            for (long tick = 0; tick < song_end; tick += ticks())
                p.play(tick, true);
            p.play(song_end, true);
            return heard();
        };

        const std::string tick_by_tick = heard_in_passes_of([] { return 1; });
        // Passes of 0 ticks occur as well and must add nothing.
        ASSERT_EQ(heard_in_passes_of([&] { return below(12); }), tick_by_tick) << triggers_of(p);
        ASSERT_EQ(heard_in_passes_of([] { return song_end; }), tick_by_tick) << triggers_of(p);
        ASSERT_EQ(fake_midi::sounding_notes(), 0);
        engine->delete_sequence(0);
    }
}

TEST_F(Playback, MovingTheTriggerThatPlaysEndsItsNotes)
{
    sequence& p = pattern(0, "60@0-100");
    add_triggers_to(p, "0-767");
    p.play(50, true);
    // Tick 51 now stands for pattern tick 51 - 668 + 768 = 151, past the end at 100.
    add_triggers_to(p, "0-767+668");  // The note-off is now behind the play position.
    p.play(55, true);
    EXPECT_EQ(heard(), "+60 -60");
}

TEST_F(Playback, ASongMutedPatternFallsSilentInBothModesButKeepsTime)
{
    for (const bool song_mode : {false, true}) {
        sequence& p = pattern(0, "60@0-700 61@10-700");
        add_triggers_to(p, "0-767");
        p.set_playing(true);
        p.play(5, song_mode);
        p.set_song_mute(true);
        p.play(20, song_mode);
        EXPECT_EQ(heard(), "+60 -60");
        // The position moves on while muted; otherwise the pattern would come back out of step.
        EXPECT_EQ(p.get_last_tick(), 21);
    }
}

TEST_F(Playback, ASwitchIsQueuedForTheBoundaryAfterThePosition)
{
    sequence& p = pattern(0);
    // The boundary lies strictly after the position: at 768 the switch waits until 1536.
    for (const auto& [position, boundary] : {std::pair{0, 768}, {768, 1536}, {1000, 1536}}) {
        p.set_orig_tick(position);
        p.toggle_queued();
        EXPECT_TRUE(p.get_queued());
        EXPECT_EQ(p.get_queued_tick(), boundary);
        p.toggle_queued();
        EXPECT_FALSE(p.get_queued());
    }
}

TEST_F(Playback, PreviewNotesAreLoudAndNotCounted)
{
    sequence& p = pattern(0);
    p.play_note_on(60);
    // Sends nothing, because a preview note is not among those counted as sounding. Only
    // play_note_off ends it.
    p.off_playing_notes();
    p.play_note_off(60);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0x90, 60, 127}, {0x80, 60, 127}}));
}

}  // namespace
