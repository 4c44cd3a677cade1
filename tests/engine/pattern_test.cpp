/*
 * Checks how a pattern keeps its events, its pairing of notes, its settings and its redraw flags
 * when it is edited or assigned. Contents are written and compared in the rig's notation, where
 * 60@0-96 is a paired note, 60@0- a lone note-on, 60@-20 a lone note-off and * a selected event.
 * Where a change affects notes that are sounding, the test plays the pattern first and then
 * compares the messages sent.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

using fake_midi::messages;

struct Pattern : rig, testing::Test {};

/// The views that have been asked to redraw, by their initials.
std::string dirty_views(sequence& p)
{
    // Asking clears a flag, so all four are asked each time; one left out would show up in a later
    // case.
    return std::string{p.is_dirty_main() ? "m" : ""} + (p.is_dirty_edit() ? "e" : "") +
           (p.is_dirty_perf() ? "p" : "") + (p.is_dirty_names() ? "n" : "");
}

TEST_F(Pattern, ChangesAskTheViewsThatShowThemToRedrawOnce)
{
    sequence p;
    EXPECT_EQ(dirty_views(p), "mepn");
    // The cases share one pattern and build on each other. Switching off a pattern that is already
    // off, for example, asks for no redraw.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { p.set_name("Bass"); }, "mpn"},   {[&] { p.set_bpm(3); }, "mpn"},
        {[&] { p.set_bw(8); }, "mpn"},          {[&] { p.toggle_queued(); }, "mpn"},
        {[&] { p.set_midi_bus(1); }, "mepn"},   {[&] { p.set_midi_channel(1); }, "mepn"},
        {[&] { p.set_length(96, true); }, ""},  {[&] { p.set_playing(false); }, ""},
        {[&] { p.set_playing(true); }, "mepn"}, {[&] { p.add_event(event{}); }, "mepn"},
    };
    for (const auto& c : cases) {
        c.first();
        EXPECT_EQ(dirty_views(p), c.second) << "case " << &c - cases;
    }
}

TEST_F(Pattern, OverlappingNotesPairInOrderAndNeverAcrossTheEnd)
{
    // The first note-off ends the earliest open note: 20 goes with 0, and 30 with 10.
    EXPECT_EQ(events_of(pattern(0, "60@0- 60@10- 60@-20 60@-30")), "60@0-20 60@10-30");
    EXPECT_EQ(events_of(pattern(1, "60@-5 61@6- 60@700-")), "60@-5 61@6- 60@700-");
}

TEST_F(Pattern, AnInsertedEventGoesBeforeItsEqualsAndLeavesNotesPaired)
{
    sequence& p = pattern(0, "59@0-50 60@0-200 61@100-150");
    // The new event lands between the start and the end of note 60 and before 61, which shares its
    // tick. Existing pairs must survive that.
    p.add_event({100, c_note_on, 62, 100});
    EXPECT_EQ(events_of(p), "59@0-50 60@0-200 62@100- 61@100-150");
}

TEST_F(Pattern, ShorteningDropsWhatNoLongerFitsAndKeepsPlaying)
{
    // At length 384 the last tick is 383. Note 61 loses its note-off at 384 and goes as a whole,
    // as does the controller event.
    sequence& p = pattern(0, "60@0-383 61@10-384 B0:7:1@384");
    p.set_playing(true);
    p.play(20, false);
    p.toggle_queued();
    p.set_length(384, true);

    EXPECT_EQ(heard(), "+60 +61 -60 -61");
    EXPECT_EQ(events_of(p), "60@0-383");
    EXPECT_TRUE(p.get_playing());
    EXPECT_FALSE(p.get_queued());

    // A length this short is raised to 48.
    p.set_length(10, true);
    EXPECT_EQ(p.get_length(), 48);
}

TEST_F(Pattern, SoundingNotesEndWhereTheyBeganWhenBusOrChannelChanges)
{
    sequence& p = pattern(0, "60@0-700 61@10-700 62@20-700");
    p.set_playing(true);
    p.play(0, false);
    // Note 60 must be ended on the old bus. Below, 61 is likewise ended on channel 0 after the
    // change to channel 9.
    p.set_midi_bus(1);
    p.play(10, false);
    p.set_midi_channel(9);
    p.play(20, false);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0x90, 60, 100, c_synth},
                                                  {0x80, 60, 0, c_synth},
                                                  {0x90, 61, 100, c_drums},
                                                  {0x80, 61, 0, c_drums},
                                                  {0x99, 62, 100, c_drums}}));
}

TEST_F(Pattern, ABusWithoutADeviceIsRememberedAndSilent)
{
    sequence& p = pattern(0);
    p.set_midi_bus(200);
    p.play_note_on(60);
    // The number is kept even though no device answers to it.
    EXPECT_EQ(p.get_midi_bus(), 200);
    EXPECT_EQ(heard(), "");
}

TEST_F(Pattern, AssignmentTakesTheMusicButNotThePlayState)
{
    sequence& source = pattern(0, "60@0-96", 384);
    add_triggers_to(source, "*0-383+5");
    source.set_name("Bass");
    source.set_bpm(3);
    source.set_bw(8);
    source.set_midi_bus(1);
    source.set_midi_channel(2);
    source.set_song_mute(true);
    source.set_playing(true);
    source.set_orig_tick(100);

    sequence copy;
    // The target's own play state is reset as well: it ends up stopped, at position 0 instead of
    // 50.
    copy.set_playing(true);
    copy.set_orig_tick(50);
    copy = source;
    // Shortening drops the source's note, which shows that the copy has events of its own.
    source.set_length(48, true);

    EXPECT_EQ(events_of(copy), "60@0-96");
    EXPECT_EQ(triggers_of(copy), "0-383+5");
    EXPECT_STREQ(copy.get_name(), "Bass");
    EXPECT_EQ((std::vector{copy.get_length(), copy.get_bpm(), copy.get_bw(), copy.get_last_tick()}),
              (std::vector<long>{384, 3, 8, 0}));
    EXPECT_FALSE(copy.get_playing());
    EXPECT_FALSE(copy.get_song_mute());
    // The copy sits in no slot, yet sounds on the channel and bus it took over.
    copy.play_note_on(70);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0x92, 70, 127, c_drums}}));
}

}  // namespace
