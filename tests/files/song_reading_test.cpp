/*
 * Checks how song files are read, mostly from bytes spelled out by hand. The helpers write the
 * spelled bytes to song.mid, then either add the song to the engine with parse or put it in place
 * of the old one with replace_song. The results are compared as texts of events and triggers and
 * as lists of occupied slots. The tests cover tracks first, then the trailer of global values
 * after them, and finally cut files and replacement.
 */
#include "files/files_test.hpp"
#include "files/midifile.hpp"
#include "files/song_bytes.hpp"

#include <set>
#include <sys/stat.h>

using testing::ElementsAre;

namespace {

struct SongReading : files_test {
    // Adds to what the engine already holds. The screen set shifts the slots that the tracks ask
    // for by 32 each.
    bool parse(const std::string& spelling, int screen_set = 0)
    {
        write_file("song.mid", bytes(spelling));
        return midifile{"song.mid"}.parse(engine.get(), screen_set);
    }

    bool replace(const std::string& spelling)
    {
        write_file("song.mid", bytes(spelling));
        return midifile{"song.mid"}.replace_song(engine.get());
    }

    /// The pattern that a song of one track leaves in slot 0 of an empty engine.
    sequence& only_track(const std::string& body, int division = 192)
    {
        // Slot 0 must be free, or the track would land in a higher one.
        engine->clear_all();
        if (!parse(song({track(body)}, division)) || !engine->is_active(0))
            throw std::runtime_error{"not loaded: " + body};
        return *engine->get_sequence(0);
    }

    // Slots come in ascending order, whatever the order of the tracks.
    std::vector<int> active_slots()
    {
        std::vector<int> slots;
        for (int slot = 0; slot < c_slots; ++slot) {
            if (engine->is_active(slot))
                slots.push_back(slot);
        }
        return slots;
    }
};

// A delta of 96 ticks and the end of the track, so a pattern ends 96 ticks after its last event.
const std::string c_end = " 60 FF2F00";

TEST_F(SongReading, OwnBlocksSetThePattern)
{
    // The block 5C710008 holds start, end and offset of each trigger, and FFFFFFA0 is -96. In
    // block 5C710004 the end is exclusive, so hexadecimal 1300, or 4864, gives 4863. The final
    // delta 8510 is 5 * 128 + 16 = 656, which added to the note's end at 48 makes a length of 704.
    sequence& loaded = only_track("00 FF0304 'Bass'  00 943C64  30 843C64"
                                  "00 FF7F1C 5C710008 00000000 000002FF 00000000"
                                  "                   00000600 000008FF FFFFFFA0"
                                  "00 FF7F0C 5C710004 00001000 00001300"
                                  "00 FF7F05 5C710001 01  00 FF7F06 5C710006 0708"
                                  "00 FF7F05 5C710002 09  8510 FF2F00");
    EXPECT_STREQ(loaded.get_name(), "Bass");
    EXPECT_EQ(triggers_of(loaded), "0-767 1536-2303+-96 4096-4863");
    EXPECT_EQ(loaded.get_bpm(), 7);
    EXPECT_EQ(loaded.get_bw(), 8);
    EXPECT_EQ(loaded.get_length(), 704);

    loaded.set_playing(true);
    engine->play(0);
    // The note was stored on channel 4, but the track's own channel block says 9 and wins.
    EXPECT_EQ(fake_midi::take_output(), (fake_midi::messages{{0x99, 60, 100, c_drums}}));
}

TEST_F(SongReading, ForeignTrackTakesItsLastChannelAndLeavesTheTempo)
{
    // The file asks for 120 beats per minute and a 3/4 measure, and neither is adopted. The
    // channel comes from the last event, 93, not from C1.
    sequence& loaded =
        only_track("00 FF5103 07A120  00 FF5804 03021808  00 C105  00 933C64" + c_end);
    EXPECT_EQ(loaded.get_midi_channel(), 3);
    EXPECT_EQ(loaded.get_bpm(), 4);
    EXPECT_STREQ(loaded.get_name(), "Untitled");
    EXPECT_EQ(engine->get_bpm(), 150);
}

TEST_F(SongReading, EventsAndLengthFollowTheFile)
{
    // Meta events are skipped by their stated length, whatever their content would need. Repeated
    // status bytes may be left out, even after a meta event, and a note-on with velocity 0 ends
    // the note.
    const struct {
        const char* what;
        // Ticks are scaled to 192 per beat from their absolute position. With 384, events at 1, 2
        // and 3 land on 0, 1 and 1; scaling each delta of 1 by itself would leave them all at 0.
        int division;
        std::string body;
        // A note is written as its number with start and end, and the end is missing if no
        // note-off came. Other events show status and two data bytes, the second being 0 for kinds
        // that have one.
        const char* events;
        // The end must lie beyond the last event: with 960 ticks per beat, an event at 960 and an
        // end at 961 both scale to 192, so the length becomes 193. An empty track gets at least
        // 48.
        long length;
    } cases[] = {
        {"every kind", 192, "00 C005  00 B00740  01 A03C10  01 D020  01 E00140" + c_end,
         "C0:5:0@0 B0:7:64@0 A0:60:16@1 D0:32:0@2 E0:1:64@3", 99},
        {"running status, velocity 0", 192, "00 903C64  10 3E64  10 3C00  10 3E00" + c_end,
         "60@0-32 62@16-48", 144},
        {"running status after a meta event", 192, "00 903C64  10 FF0101 'x'  10 3C00" + c_end,
         "60@0-32", 128},
        {"simultaneous events keep their order", 192,
         "00 B06500  00 6400  00 060C  00 904064  00 3C64  00 C001  00 B02600" + c_end,
         "C0:1:0@0 B0:101:0@0 B0:100:0@0 B0:6:12@0 B0:38:0@0 64@0- 60@0-", 96},
        {"ticks doubled", 96, "01 903C64  30 803C64" + c_end, "60@2-98", 290},
        {"ticks halved without drift", 384, "01 B00701  01 0702  01 0703  8300 FF2F00",
         "B0:7:1@0 B0:7:2@1 B0:7:3@1", 193},
        {"end on the last event", 192, "00 903C64  853C 803C64  00 FF2F00", "60@0-700", 701},
        {"end scaled onto the last event", 960, "00 903C64  8740 803C64  01 FF2F00", "60@0-192",
         193},
        {"too short", 192, "00 FF2F00", "", 48},
        {"scaling beyond 32 bits", 960, "00 903C64  9480808000 803C64  05 FF2F00",
         "60@0-1073741824", 1073741825},
        {"padded quantity", 192, "80808080808080808080 01 C005" + c_end, "C0:5:0@1", 97},
        {"meta events longer than their content", 192,
         "00 FF0004 0000 9090  00 FF7F07 5C710001 00 9090  00 C005  60 FF2F02 9090", "C0:5:0@0",
         96},
        {"meta events shorter than their content", 192,
         "00 FF0001 07  00 FF7F05 5C710006 03  00 FF7F08 5C710004 00000000"
         "00 FF7F06 5C710008 0000  00 C005" +
             c_end,
         "C0:5:0@0", 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sequence& loaded = only_track(c.body, c.division);
        EXPECT_EQ(events_of(loaded), c.events);
        EXPECT_EQ(loaded.get_length(), c.length);
    }
}

TEST_F(SongReading, StoredValuesAreMadeSafe)
{
    sequence& loaded = only_track("00 FF038300 '" + std::string(384, 'n') + "'" +
                                  "00 FF7F05 5C710002 F3  00 FF7F06 5C710006 0000"
                                  "00 FF7F05 5C710001 C8" +
                                  c_end);
    // Of 384 characters 255 are kept.
    EXPECT_EQ(loaded.get_name(), std::string(255, 'n'));
    // Only the low four bits of F3 count.
    EXPECT_EQ(loaded.get_midi_channel(), 3);
    // Zero beats or a zero beat width would be useless, so both fall back to 4.
    EXPECT_EQ(loaded.get_bpm(), 4);
    EXPECT_EQ(loaded.get_bw(), 4);
    // A bus number is kept as it is, even where no such bus exists.
    EXPECT_EQ(loaded.get_midi_bus(), 200);
}

TEST_F(SongReading, PatternsGoToTheFirstFreeSlotFromTheirOwn)
{
    pattern(65);
    // Set 2 starts at slot 64. Slot 5 becomes 69, a track without a number asks for 64, the next
    // one finds 64 and 65 taken and gets 66, and the second request for 69 moves on to 70. The
    // unknown chunk is passed over.
    EXPECT_TRUE(parse(song({track_for(5), " 'XFIH' 00000002 FF2F", track(c_end + " 0000"),
                            track(c_end), track_for(5, 62)}),
                      2));
    EXPECT_THAT(active_slots(), ElementsAre(64, 65, 66, 69, 70));
    EXPECT_EQ(events_of(*engine->get_sequence(70)), "62@0-96");
}

TEST_F(SongReading, PatternWithoutASlotFailsButTheOthersArePlaced)
{
    // The search for a free slot only goes upwards and ends at 1023. Shifted by set 31, slot 32
    // becomes 1024 and does not exist; shifted by set -1, slot 31 becomes -1, while 33 becomes 1.
    const struct {
        int screen_set;
        std::vector<std::string> tracks;
        std::vector<int> slots;
    } cases[] = {
        {0, {track_for(1023), track_for(1023), track_for(3)}, {3, 1023}},
        {31, {track_for(32), track_for(31)}, {1023}},
        {-1, {track_for(31), track_for(33)}, {1}},
    };
    for (const auto& c : cases) {
        engine->clear_all();
        EXPECT_FALSE(parse(song(c.tracks), c.screen_set));
        EXPECT_EQ(active_slots(), c.slots);
    }
}

TEST_F(SongReading, BadHeaderLoadsNothing)
{
    // Only format 1 with a positive number of ticks per beat is accepted. E728 has its top bit
    // set, which in MIDI files means time code instead of beats.
    for (const char* header : {"'RIFF' 00000006 0001 0001 00C0", "'MThd' 00000006 0000 0001 00C0",
                               "'MThd' 00000006 0002 0001 00C0", "'MThd' 00000006 0001 0001 0000",
                               "'MThd' 00000006 0001 0001 E728"})
        EXPECT_FALSE(parse(header + track_for(0))) << header;

    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // The pipe has no writer and /dev/zero has no end, so both must be refused without waiting or
    // reading on.
    for (const char* name : {"missing.mid", ".", "pipe", "/dev/zero"})
        EXPECT_FALSE(midifile{name}.parse(engine.get(), 0)) << name;
    EXPECT_THAT(active_slots(), ElementsAre());
}

TEST_F(SongReading, BadTrackStopsTheReadingAndKeepsTheTracksBeforeIt)
{
    // The last possible tick is 2147483647. The delta 8880808000 is one more than that, and an
    // event on the last tick leaves no room for the end after it. The ten-byte delta is 2 to the
    // power of 64, which would wrap to 0 in 64 bits.
    const std::pair<const char*, std::string> cases[] = {
        {"system exclusive", track("00 F0 02 7E F7" + c_end)},
        {"no status yet", track("00 3C64" + c_end)},
        {"no status but a meta event's", track("00 FF0100  00 0100" + c_end)},
        {"no end", track("00 903C64")},
        {"meta event leaves its chunk", track("00 FF0110" + c_end)},
        {"huge name", track("00 FF03 8FFFFFFF7F" + c_end)},
        {"chunk leaves the file", " 'MTrk' FFFFFFFF" + c_end},
        {"other chunk leaves the file", " 'XFIH' FFFFFFF8"},
        {"end beyond the last tick", track("8880808000 FF2F00")},
        {"event on the last tick", track("87FFFFFF7F C005  00 FF2F00")},
        {"delta that wraps 64 bits", track("82808080808080808000 C005" + c_end)},
        {"trigger beyond the last tick",
         track("00 FF7F10 5C710008 00000000 80000000 00000000" + c_end)},
    };
    for (const auto& [what, chunk] : cases) {
        SCOPED_TRACE(what);
        engine->clear_all();
        // The broken chunk stands between two good tracks: 7 must stay and 9 must not be reached.
        EXPECT_FALSE(parse(song({track_for(7), chunk, track_for(9)})));
        EXPECT_THAT(active_slots(), ElementsAre(7));
    }
}

TEST_F(SongReading, TrailerSetsControlsClocksNamesAndTempo)
{
    engine->set_screen_set_notepad(2, "kept");
    // Each control takes 18 bytes, six each for toggle, on and off. Counts have four bytes, except
    // for the notepads, where the count and each length have two. A notepad text ends early at a
    // zero byte, so five bytes give just "A".
    ASSERT_TRUE(parse(song({}) + "5C710010 00000002" + repeated("00", 18) +
                          "0200903C017F 0001B0070040 0101FF090A0B"
                          "5C710003 00000002 0201"
                          "5C710005 0002 0005 'Intro' 0005 'A' 00 'xyz'"
                          "5C710007 0000005A",
                      3));
    EXPECT_EQ(*engine->get_midi_control_toggle(1), (midi_control{true, false, 0x90, 60, 1, 127}));
    EXPECT_EQ(*engine->get_midi_control_on(1), (midi_control{false, true, 0xB0, 7, 0, 64}));
    EXPECT_EQ(*engine->get_midi_control_off(1), (midi_control{true, true, 255, 9, 10, 11}));
    EXPECT_EQ(buses().get_clock(0), clock_e::mod);
    EXPECT_EQ(buses().get_clock(1), clock_e::pos);
    // Screen set 3 moves patterns only, so the notepads still start at 0, and those the file does
    // not list keep their text.
    EXPECT_EQ(engine->get_screen_set_notepad(0), "Intro");
    EXPECT_EQ(engine->get_screen_set_notepad(1), "A");
    EXPECT_EQ(engine->get_screen_set_notepad(2), "kept");
    EXPECT_EQ(engine->get_bpm(), 90);
}

TEST_F(SongReading, TrailerEntriesBeyondTheTablesAreSkipped)
{
    // One entry more than each table holds: 40 controls, 257 clocks and 33 notepads. The clock at
    // index 256 would overwrite bus 0 if its number were cut to a byte.
    ASSERT_TRUE(parse(song({}) + "5C710010 00000028" + repeated("01", 40 * 18) +
                      "5C710003 00000101 01" + repeated("02", 256) + "5C710005 0021" +
                      repeated("0001 's'", 33) + "5C710007 00001000"));
    EXPECT_TRUE(engine->get_midi_control_off(38)->active);
    EXPECT_EQ(buses().get_clock(0), clock_e::pos);
    EXPECT_EQ(engine->get_screen_set_notepad(31), "s");
    // The file asks for 4096, and the tempo stops at 500.
    EXPECT_EQ(engine->get_bpm(), 500);
}

TEST_F(SongReading, ForeignBytesAfterTheTracksAreIgnored)
{
    for (int count = 1; count < 24; ++count)
        EXPECT_TRUE(parse(song({track_for(0)}) + repeated("1A", count))) << count;
    // A block's tag without anything after it is ignored too.
    EXPECT_TRUE(parse(song({}) + "5C710010"));
    EXPECT_EQ(engine->get_bpm(), 150);
}

TEST_F(SongReading, CutFileIsRefusedUnlessItEndsBetweenTrailerBlocks)
{
    // Each part with the number of bytes after it that do not yet begin another block.
    const std::pair<std::string, int> parts[] = {
        {song({track_for(0), track_for(1)}), 4},
        {"5C710010 00000001" + repeated("00", 18), 3},
        {"5C710003 00000002 0000", 4},
        {"5C710005 0002 0002 'ab' 0001 'c'", 4},
        {"5C710007 00000078", 0},
    };
    std::string file;
    std::set<std::size_t> whole;
    for (const auto& [spelling, slack] : parts) {
        file += bytes(spelling);
        // Sizes at which the file must load, for example the end of the tracks and up to four
        // bytes more.
        for (int i = 0; i <= slack; ++i)
            whole.insert(file.size() + i);
    }
    // Includes the empty and the complete file. The engine is not cleared in between, so patterns
    // pile up in the next free slots, of which there must be enough for all sizes.
    for (std::size_t size = 0; size <= file.size(); ++size) {
        write_file("cut.mid", file.substr(0, size));
        EXPECT_EQ(midifile{"cut.mid"}.parse(engine.get(), 0), whole.contains(size)) << size;
    }
}

TEST_F(SongReading, ReplacingSilencesAndClearsTheOldSong)
{
    pattern(1023, "72@0-700").set_playing(true);
    pattern(4);
    engine->set_screen_set_notepad(5, "old");
    engine->play(0);
    ASSERT_EQ(fake_midi::sounding_notes(), 1);

    // Both tracks ask for 1022, and the second can move to 1023 only if the old pattern there is
    // removed first.
    EXPECT_TRUE(replace(song({track_for(1022), track_for(1022, 62)})));
    EXPECT_THAT(active_slots(), ElementsAre(1022, 1023));
    EXPECT_EQ(events_of(*engine->get_sequence(1023)), "62@0-96");
    EXPECT_EQ(engine->get_screen_set_notepad(5), "");
    EXPECT_EQ(fake_midi::sounding_notes(), 0);
}

TEST_F(SongReading, FailedReplacingChangesNothing)
{
    const sequence& old = pattern(4, "72@0-700");
    // The tempo stops after two of its four bytes, so this trailer is cut off. Adding "0050"
    // completes it to 80.
    const std::string trailer = "5C710010 00000001" + repeated("01", 18) + "5C710003 00000001 01" +
                                "5C710005 0001 0003 'new' 5C710007 0000";
    // The failures come at different stages: a bad second track, a cut trailer, a slot beyond the
    // last, and a third track that finds 1022 and 1023 taken.
    for (const std::string& spelling :
         {song({track_for(0), track("00 F001F7" + c_end)}), song({track_for(0)}) + trailer,
          song({track_for(0), track_for(1024)}) + trailer + "0050",
          song({track_for(1023), track_for(1022), track_for(1022)}) + trailer + "0050"}) {
        EXPECT_FALSE(replace(spelling));
        EXPECT_THAT(active_slots(), ElementsAre(4));
        // The same object must still be there, not an equal copy.
        EXPECT_EQ(engine->get_sequence(4), &old);
        EXPECT_FALSE(engine->get_midi_control_toggle(0)->active);
        EXPECT_EQ(buses().get_clock(0), clock_e::off);
        EXPECT_EQ(engine->get_screen_set_notepad(0), "");
        EXPECT_EQ(engine->get_bpm(), 150);
    }
}

}  // namespace
