// The real PortMidi over the real ALSA sequencer. Its "Midi Through" port is the program's first
// output bus and its first input bus at once, so the two directions are tried one after the other.

#include "app/stage.hpp"

#include "base/text.hpp"
#include "files/midifile.hpp"

#include <algorithm>
#include <csignal>
#include <list>
#include <regex>

namespace {

// Each listener is an aseqdump whose output goes to a file of its own, where the tests wait for
// lines with shows. The one called "through" reads what reaches Midi Through.
struct Alsa : stage {
    void SetUp() override
    {
        if (!std::filesystem::exists("/dev/snd/seq"))
            GTEST_SKIP() << "there is no ALSA sequencer";
        listen("through", {"-p", "Midi Through"});
    }

    /// Adds an output device, always of the same name, that writes what it gets to a file.
    child_process& listen(const std::string& file, std::vector<std::string> options = {})
    {
        // Writing to a file, aseqdump would hold its lines back until a block is full; stdbuf -oL
        // lets each out at once.
        options.insert(options.begin(), {"stdbuf", "-oL", "aseqdump"});
        child_process& added = listeners.emplace_back(options, std::vector<std::string>{}, file);
        // The line tells that aseqdump is ready, so a program launched after this can find it.
        EXPECT_TRUE(shows(file, "Waiting for data"));
        return added;
    }

    static int count_outputs()
    {
        child_process({"aplaymidi", "-l"}, {}, "outputs").wait();
        // The first line of the listing is a heading, hence the minus one.
        return static_cast<int>(std::ranges::count(read_file("outputs"), '\n')) - 1;
    }

    static bool shows(const std::string& file, const std::string& expression)
    {
        const std::regex wanted{expression};
        return eventually([&] { return std::regex_search(read_file(file), wanted); });
    }

    void launch_with_song(const std::string& settings)
    {
        ASSERT_TRUE(midifile{"song.zdo"}.write(engine.get()));
        write_file(".zindorc", settings);
        launch({"--file", "song.zdo"}, midi::real);
        tap("space");
    }

    /// Sends events to the program's first input.
    void play_in(const std::string& events)
    {
        // This reuses the rig's engine, so the patterns that a test made there are gone
        // afterwards. The program has been given its song by then.
        engine->clear_all();
        pattern(0, events, c_min_pattern_length);
        ASSERT_TRUE(midifile{"played.mid"}.write(engine.get()));
        child_process player{{"aplaymidi", "-d", "0", "-p", "Midi Through", "played.mid"}};
        EXPECT_EQ(player.wait(), 0);
    }

    // A list, because adding to it leaves the earlier children in place, and listen hands out
    // references to them.
    std::list<child_process> listeners;
};

TEST_F(Alsa, NotesAndClockLeave)
{
    pattern(1, "73@0-96");
    launch_with_song("[midi-clock]\n1\n0 1\n[keyboard-control]\n1\n113 1\n");
    tap("q");
    EXPECT_TRUE(shows("through", "Start"));
    EXPECT_TRUE(shows("through", "Clock"));
    EXPECT_TRUE(shows("through", "Note on +0, note 73, velocity 100"));
    EXPECT_TRUE(shows("through", "Note off +0, note 73"));
    quit();
    EXPECT_TRUE(shows("through", "Stop"));
}

TEST_F(Alsa, ControlMessagesActEvenAfterAnOverflow)
{
    pattern(0, "61@0-96");
    launch_with_song("[midi-input]\n1\n0 1\n"
                     "[midi-control]\n1\n0 [0 0 0 0 0 0] [1 0 176 20 64 127] [0 0 0 0 0 0]\n");
    std::string burst;
    for (int value = 0; value < 120; ++value)
        burst += formatted("B0:7:%d@0 ", value);
    // A stopped program reads nothing, so the burst piles up until its input overflows; PortMidi
    // reports that once the program goes on.
    kill(program->pid(), SIGSTOP);
    play_in(burst);
    kill(program->pid(), SIGCONT);
    EXPECT_TRUE(shows("printed", "Pm_Read: .*overflow"));

    // The burst used controller 7, which matches no rule. This is controller 20 (176 is 0xB0) with
    // a value within 64 to 127, so it switches slot 0 on.
    play_in("B0:20:127@0");
    EXPECT_TRUE(shows("through", "Note on +0, note 61, velocity 100"));
    quit();
}

TEST_F(Alsa, OnlyTheOutputsThatFailFallSilent)
{
    // Counted before the devices are added, this is the bus of "ended"; "frozen" gets the next one
    // and "sound" the one after.
    const int first = count_outputs();
    const pid_t ended = listen("ended").pid();
    const pid_t frozen = listen("frozen").pid();
    listen("sound");
    const auto add = [&](int slot, const std::string& events, int bus) {
        pattern(slot, events, c_min_pattern_length).set_midi_bus(bus);
    };
    add(0, "60@0-9", first);
    add(1, "60@0-9 61@9-18 62@18-27 63@27-36 64@36-45", first + 1);
    add(2, "70@0-9", 0);
    add(3, "71@0-9", first + 2);
    add(4, "72@0-9", first + 1);
    launch_with_song("[keyboard-control]\n5\n49 0\n50 1\n51 2\n52 3\n53 4\n");

    // The two fail differently: a killed device takes its port with it, a stopped one keeps the
    // port but no longer reads.
    kill(ended, SIGKILL);
    kill(frozen, SIGSTOP);
    tap("1");
    tap("2");
    for (const int bus : {first, first + 1})
        EXPECT_TRUE(shows("printed", formatted("Lost contact with \\[%d\\] aseqdump", bus)));
    tap("3");
    tap("4");
    EXPECT_TRUE(shows("through", "Note off +0, note 70"));
    EXPECT_TRUE(shows("sound", "Note off +0, note 71"));

    kill(frozen, SIGCONT);
    tap("5");
    // Slot 4 plays on the same bus as slot 1, so its note shows that an output given up before
    // works again once its device reads.
    EXPECT_TRUE(shows("frozen", "Note off +0, note 72"));
    quit();
}

}  // namespace
