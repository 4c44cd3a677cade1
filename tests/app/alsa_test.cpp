// The real PortMidi over the real ALSA sequencer. Its "Midi Through" port is the program's first
// output bus and its first input bus at once, so the two directions are tried one after the other.

#include "app/stage.hpp"

#include "files/midifile.hpp"

#include <regex>

namespace {

struct Alsa : stage {
    void SetUp() override
    {
        if (!std::filesystem::exists("/dev/snd/seq"))
            GTEST_SKIP() << "there is no ALSA sequencer";
        monitor.emplace(std::vector<std::string>{"stdbuf", "-oL", "aseqdump", "-p", "Midi Through"},
                        std::vector<std::string>{}, "dump");
        ASSERT_TRUE(dump_shows("Waiting for data"));
    }

    static bool dump_shows(const std::string& expression)
    {
        const std::regex wanted{expression};
        return eventually([&] { return std::regex_search(read_file("dump"), wanted); });
    }

    std::optional<child_process> monitor;
};

TEST_F(Alsa, NotesAndClockLeaveAndControlMessagesAct)
{
    sequence& first = pattern(0, "B0:20:127@0", c_min_pattern_length);
    ASSERT_TRUE(midifile{"pedal.mid"}.write(engine.get()));
    first = sequence{};
    add_to(first, "61@0-96");
    pattern(1, "73@0-96");
    ASSERT_TRUE(midifile{"song.zdo"}.write(engine.get()));

    write_file(".zindorc", "[midi-clock]\n1\n0 1\n[keyboard-control]\n1\n113 1\n");
    launch({"--file", "song.zdo"}, midi::real);
    tap("q");
    tap("space");
    EXPECT_TRUE(dump_shows("Start"));
    EXPECT_TRUE(dump_shows("Clock"));
    EXPECT_TRUE(dump_shows("Note on +0, note 73, velocity 100"));
    EXPECT_TRUE(dump_shows("Note off +0, note 73"));
    quit();
    EXPECT_TRUE(dump_shows("Stop"));

    write_file(".zindorc",
               "[midi-input]\n1\n0 1\n"
               "[midi-control]\n1\n0 [0 0 0 0 0 0] [1 0 176 20 64 127] [0 0 0 0 0 0]\n");
    launch({"--file", "song.zdo"}, midi::real);
    tap("space");
    EXPECT_EQ(child_process({"aplaymidi", "-d", "0", "-p", "Midi Through", "pedal.mid"}).wait(), 0);
    EXPECT_TRUE(dump_shows("Note on +0, note 61, velocity 100"));
    quit();
}

}  // namespace
