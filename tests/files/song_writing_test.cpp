/*
 * Checks how songs are written, first against exact bytes and then mainly by saving, loading the
 * file in place of the song and saving again. The two files must be equal, and the tests then look
 * at what the loaded patterns hold. Limits on names, notepads, ticks and trigger offsets are tried
 * at their edges. The last test has the external program midicsv read a saved song.
 */
#include "files/files_test.hpp"
#include "files/midifile.hpp"
#include "files/song_bytes.hpp"

#include <cstdlib>

using testing::HasSubstr;

namespace {

struct SongWriting : files_test {
    std::string saved()
    {
        EXPECT_TRUE(midifile{"song.zdo"}.write(engine.get()));
        return read_file("song.zdo");
    }

    /// Saves, loads the file in the song's place, and expects that to save as the same bytes.
    void reload()
    {
        // A second save alone could repeat a loss from the first, so callers also compare the
        // loaded values.
        const std::string first = saved();
        ASSERT_TRUE(midifile{"song.zdo"}.replace_song(engine.get()));
        EXPECT_EQ(saved(), first);
    }
};

TEST_F(SongWriting, EveryByteIsInItsPlace)
{
    sequence& bass = pattern(258, "C0:5:0@0 B0:7:64@0 60@0-200 A0:60:9@1 D0:8:0@2 E0:1:64@3", 576);
    bass.set_name("Bass");
    bass.set_midi_bus(200);
    bass.set_midi_channel(9);
    bass.set_bpm(6);
    bass.set_bw(8);
    add_triggers_to(bass, "0-575 70000-70575+96");
    // Made after pattern 258 but expected first in the file, since tracks follow the order of
    // their slots.
    pattern(3);
    engine->set_screen_set_notepad(1, "Verse");
    engine->set_bpm(300);
    // The active control and the clock are set to show that a song does not store them: both
    // blocks are expected with a count of 0.
    engine->get_midi_control_on(0)->active = true;
    buses().set_clock(0, clock_e::pos);

    // Events carry the pattern's channel 9, so C0 becomes C9. The note ends at 200, which is 197
    // after the event at 3 and is written as 8145; the final 8278 is 376 and completes the length
    // of 576.
    EXPECT_EQ(saved(), bytes("'MThd' 00000006 0001 0002 00C0"
                             "'MTrk' 0000003B  00 FF0002 0003  00 FF0308 'Untitled'"
                             "00 FF7F04 5C710008  00 FF7F05 5C710001 00"
                             "00 FF7F06 5C710006 0404  00 FF7F05 5C710002 00  8600 FF2F00"
                             "'MTrk' 0000006A  00 FF0002 0102  00 FF0304 'Bass'"
                             "00 C905  00 B90740  00 993C64  01 A93C09  01 D908  01 E90140"
                             "8145 893C64"
                             "00 FF7F1C 5C710008 00000000 0000023F 00000000"
                             "                   00011170 000113AF 00000060"
                             "00 FF7F05 5C710001 C8  00 FF7F06 5C710006 0608"
                             "00 FF7F05 5C710002 09  8278 FF2F00"
                             "5C710010 00000000  5C710003 00000000"
                             "5C710005 0020 0000 0005 'Verse'" +
                             repeated("0000", 30) + "5C710007 0000012C"));
    reload();
}

TEST_F(SongWriting, DeltasTakeOneToFiveBytes)
{
    // Each byte holds seven bits, and all but the last have the top bit set. So 127 fits into one
    // byte, while 128 becomes 81 00.
    const std::pair<long, const char*> cases[] = {
        {127, "7F"},
        {128, "8100"},
        {16383, "FF7F"},
        {16384, "818000"},
        {0x200000, "81808000"},
        {0xFFFFFFF, "FFFFFF7F"},
        {0x10000000, "8180808000"},
        {c_max_tick, "87FFFFFF7F"},
    };
    for (const auto& [length, delta] : cases) {
        engine->clear_all();
        pattern(0, "", length);
        // An empty pattern has no events, so the delta before the end of the track is its whole
        // length.
        EXPECT_THAT(saved(), HasSubstr(bytes(formatted("5C710002 00 %s FF2F00", delta))));
        reload();
        EXPECT_EQ(engine->get_sequence(0)->get_length(), length);
    }
}

TEST_F(SongWriting, SimultaneousEventsKeepTheirOrderThroughAReload)
{
    // The order of the controllers matters because 99 and 98 choose the parameter that 6 then
    // sets. At tick 96 the old note 60 must end before the new one starts.
    const std::string events = "B0:99:1@0 B0:98:2@0 B0:6:3@0 67@0-96 60@0-96 64@0-96 60@96-767";
    pattern(0, events);
    reload();
    EXPECT_EQ(events_of(*engine->get_sequence(0)), events);
}

TEST_F(SongWriting, ExtremesSurviveAReload)
{
    // Fills all the slots, with empty names that must not come back as "Untitled".
    for (int slot = 1; slot < c_slots; ++slot)
        pattern(slot).set_name("");
    sequence& longest = pattern(0, "0@0-2147483646", c_max_tick);
    longest.set_name(std::string(200, 'n'));
    // Together with the one below this makes 21 triggers of 12 bytes. With the tag that is 256
    // bytes, so the block's length needs two bytes.
    for (long start = 0; start < 2000; start += 100)
        longest.add_trigger(start, 50, 0, false);
    add_triggers_to(longest, "2147483000-2147483647");
    const std::string triggers = triggers_of(longest);
    engine->set_screen_set_notepad(0, std::string(70'000, 's'));
    engine->set_screen_set_notepad(31, "last");

    reload();
    sequence& loaded = *engine->get_sequence(0);
    EXPECT_EQ(events_of(loaded), "0@0-2147483646");
    EXPECT_EQ(triggers_of(loaded), triggers);
    // A name is cut to 127 characters when written.
    EXPECT_EQ(loaded.get_name(), std::string(127, 'n'));
    EXPECT_STREQ(engine->get_sequence(1023)->get_name(), "");
    // The length of a notepad is stored in 16 bits. The last notepad shows that the texts after
    // the cut one are still found.
    EXPECT_EQ(engine->get_screen_set_notepad(0).size(), 65'535);
    EXPECT_EQ(engine->get_screen_set_notepad(31), "last");
}

TEST_F(SongWriting, OffsetTooLargeToStoreKeepsItsPlaceInThePattern)
{
    // The offset exceeds 2147483647, the most a signed 32-bit field can hold. Taking off one
    // pattern length of 2000000000 leaves 500000000, which plays the same place.
    add_triggers_to(pattern(0, "", 2'000'000'000), "0-99+2500000000");
    reload();
    EXPECT_EQ(triggers_of(*engine->get_sequence(0)), "0-99+500000000");
}

TEST_F(SongWriting, AnotherProgramSeesTheSameNotes)
{
    sequence& lead = pattern(1, "C0:5:0@0 60@0-96 E0:0:64@100 67@192-700");
    lead.set_name("Lead");
    lead.set_midi_channel(2);
    add_triggers_to(lead, "0-767");
    saved();

    // Needs midicsv on the path. The filter drops the program's own blocks, which midicsv lists as
    // sequencer data.
    ASSERT_EQ(std::system("midicsv song.zdo all.csv && grep -v Sequencer_ all.csv >song.csv"), 0);
    // The pitch bend is 64 * 128 = 8192, the centre, and the track ends at the pattern's length of
    // 768.
    EXPECT_EQ(read_file("song.csv"), "0, 0, Header, 1, 1, 192\n"
                                     "1, 0, Start_track\n"
                                     "1, 0, Sequence_number, 1\n"
                                     "1, 0, Title_t, \"Lead\"\n"
                                     "1, 0, Program_c, 2, 5\n"
                                     "1, 0, Note_on_c, 2, 60, 100\n"
                                     "1, 96, Note_off_c, 2, 60, 100\n"
                                     "1, 100, Pitch_bend_c, 2, 8192\n"
                                     "1, 192, Note_on_c, 2, 67, 100\n"
                                     "1, 700, Note_off_c, 2, 67, 100\n"
                                     "1, 768, End_track\n"
                                     "0, 0, End_of_file\n");
}

}  // namespace
