/*
 * Checks how the settings file and the user definitions are read, and how the settings are written
 * back. Settings saves a text under a fixed name, parses it into the engine and the globals, and
 * compares single values or the whole text written from them. UserDefinitions fills the global
 * instrument and bus tables instead and lists the entries in use. The base class resets the
 * globals for each test, while several parses within one test follow each other on the same state.
 */
#include "files/files_test.hpp"
#include "files/optionsfile.hpp"
#include "files/userfile.hpp"

using testing::Each;
using testing::ElementsAre;
using testing::Pair;

namespace {

struct Settings : files_test {
    // Returns void because ASSERT_TRUE needs that. A failure ends this helper, not the test that
    // called it.
    void parse(const std::string& text)
    {
        write_file("settings", text);
        ASSERT_TRUE(optionsfile{"settings"}.parse(engine.get()));
    }

    // Uses EXPECT_TRUE since a function with a result cannot hold an ASSERT. The text doubles as a
    // snapshot of the settings that are saved.
    std::string written()
    {
        EXPECT_TRUE(optionsfile{"written"}.write(engine.get()));
        return read_file("written");
    }

    // The order matters to the callers, which compare by position: transport, master, conditional
    // master, start mode, manual ports.
    static std::vector<bool> flags()
    {
        return {global_with_jack_transport, global_with_jack_master, global_with_jack_master_cond,
                global_jack_start_mode, global_manual_alsa_ports};
    }
};

// Both ends are included, so (32, 32) gives one line and (1, 31) gives 31.
std::string unused_controls(int first, int last)
{
    std::string lines;
    for (int entry = first; entry <= last; ++entry) {
        lines += std::to_string(entry) +
                 " [0 0   0   0   0   0] [0 0   0   0   0   0] [0 0   0   0   0   0]\n";
    }
    return lines;
}

// Serves as input and as expected output, so comments, blank lines and column padding must match
// the writer exactly. Keys are listed in ascending order for the same reason.
const std::string c_settings =
    "#\n# Zindo Init File\n#\n\n\n[midi-control]\n39\n"
    "0 [1 0 144  60   1 127] [0 1 176   7   0  63] [1 1 1000  -1   2   3]\n" +
    unused_controls(1, 31) + "# bpm up\n" + unused_controls(32, 32) + "# bpm down\n" +
    unused_controls(33, 33) + "# screen set up\n" + unused_controls(34, 34) +
    "# screen set down\n" + unused_controls(35, 35) + "# mod replace\n" + unused_controls(36, 36) +
    "# mod snapshot\n" + unused_controls(37, 37) +
    "# mod queue\n"
    "38 [0 0   0   0   0   0] [1 1 176  64  64 127] [0 0   0   0   0   0]\n"
    "\n\n\n[midi-clock]\n2\n# [0] Synth\n0 2\n# [1] Drums\n1 1\n"
    "\n\n[midi-clock-mod-ticks]\n16\n"
    "\n\n\n[midi-input]\n1\n# [0] Keyboard\n0 0\n"
    "\n\n\n[manual-alsa-ports]\n"
    "# set to 1 if you want zindo to create its own alsa ports and\n"
    "# not connect to other clients\n1\n"
    "\n\n\n[keyboard-control]\n# Key #, Sequence # \n2\n44  31\n113  1\n"
    "# bpm up, down\n1 2\n# screen set up, down\n3 4\n"
    "# replace, queue, snapshot_1, snapshot 2\n5 6 7 8\n"
    "\n\n\n[jack-transport]\n\n"
    "# jack_transport - Enable sync with JACK Transport.\n1\n\n"
    "# jack_master - Zindo will attempt to serve as JACK Master.\n0\n\n"
    "# jack_master_cond -  Zindo will fail to be master if there is already a master set.\n1\n\n"
    "# jack_start_mode\n"
    "# 0 = Playback will be in live mode.  Use this to allow muting and unmuting of loops.\n"
    "# 1 = Playback will use the song editors data.\n0\n\n";

TEST_F(Settings, EveryValueIsReadAndWrittenBackAsTheSameText)
{
    parse(c_settings);
    perform& p = *engine;
    // The three brackets of a control line are toggle, on and off, in this order.
    EXPECT_EQ(*p.get_midi_control_toggle(0), (midi_control{true, false, 144, 60, 1, 127}));
    EXPECT_EQ(*p.get_midi_control_on(0), (midi_control{false, true, 176, 7, 0, 63}));
    EXPECT_EQ(*p.get_midi_control_off(0), (midi_control{true, true, 1000, -1, 2, 3}));
    EXPECT_TRUE(p.get_midi_control_on(c_midi_control_queue)->active);
    EXPECT_EQ(buses().get_clock(0), clock_e::mod);
    EXPECT_EQ(buses().get_clock(1), clock_e::pos);
    EXPECT_EQ(midibus::get_clock_mod(), 16);
    EXPECT_FALSE(buses().get_input(0));
    // Keys are stored as character codes: 44 is the comma and 113 is q.
    EXPECT_THAT(p.m_key_map, ElementsAre(Pair(',', 31), Pair('q', 1)));
    EXPECT_THAT(
        (std::array{p.m_key_bpm_up, p.m_key_bpm_down, p.m_key_screenset_up, p.m_key_screenset_down,
                    p.m_key_replace, p.m_key_queue, p.m_key_snapshot_1, p.m_key_snapshot_2}),
        ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_THAT(flags(), ElementsAre(true, false, true, false, true));

    EXPECT_EQ(written(), c_settings);
}

TEST_F(Settings, CarriageReturnsChangeNothing)
{
    std::string text;
    // Turns each line end into a carriage return and a line feed. The written text must come out
    // without the carriage returns.
    for (const char c : c_settings)
        text += c == '\n' ? "\r\n" : std::string{c};
    parse(text);
    EXPECT_EQ(written(), c_settings);
}

TEST_F(Settings, FileThatCannotBeOpenedChangesNothing)
{
    // Comparing the written text before and after covers all saved settings at once, for a missing
    // file and for a directory.
    const std::string before = written();
    EXPECT_FALSE(optionsfile{"missing"}.parse(engine.get()));
    EXPECT_FALSE(optionsfile{"."}.parse(engine.get()));
    EXPECT_EQ(written(), before);
}

TEST_F(Settings, MissingSectionsHaveTheirPresets)
{
    // These values differ from the presets, so the empty file has to reset them rather than leave
    // them alone.
    midibus::set_clock_mod(8);
    global_manual_alsa_ports = true;
    parse("");
    EXPECT_TRUE(engine->m_key_map.empty());
    EXPECT_EQ(engine->m_key_bpm_up, '\'');
    EXPECT_EQ(midibus::get_clock_mod(), 64);
    EXPECT_TRUE(buses().get_input(0));
    EXPECT_THAT(flags(), Each(false));

    // Any number but 0 means true. After the 7, the unreadable line, the absent fourth line and
    // the absent section for manual ports are all expected to come out true as well.
    parse("[jack-transport]\n0\n7\nnothing\n");
    EXPECT_THAT(flags(), ElementsAre(false, true, true, true, true));
}

TEST_F(Settings, SectionsAndDataLinesAreFound)
{
    const std::string tag = "[midi-clock-mod-ticks]";
    // A tag counts at the start of a line, and its first occurrence wins. Data lines start with
    // neither '#' nor a blank, except for an unfinished last line. Lines are cut at 1023
    // characters: 1022 zeros followed by 56 read as 5, and the rest of a long line is not taken
    // for a new one.
    const std::pair<std::string, int> cases[] = {
        {tag + "\n# 1\n 2\n\n\t3\n", 3},
        {tag + " and more\n5", 5},
        {" " + tag + "\n5\n", 64},
        {tag + "\n5\n" + tag + "\n6\n", 5},
        {"5\n" + tag, 64},
        {tag + "\n# The last line counts if it has no end.\n 5", 5},
        {std::string(1023, '#') + tag + "\n4\n" + tag + "\n5\n", 5},
        {tag + "\n" + std::string(1023, '#') + "\n5\n", 5},
        {tag + "\n" + std::string(5000, '#') + "4\n5\n", 5},
        {tag + "\n" + std::string(1022, '0') + "56\n", 5},
        {std::string(5000, 'x'), 64},
    };
    for (const auto& [text, expected] : cases) {
        // Cases that expect 64 follow others that set 5, so each parse must begin by restoring the
        // preset.
        parse(text);
        EXPECT_EQ(midibus::get_clock_mod(), expected) << text;
    }
}

TEST_F(Settings, ControlLinesCountByPlaceAndAreReadUpToTheFirstMistake)
{
    // The count of 3 covers the first three lines, which fill entries 0 to 2 whatever number they
    // begin with. The fourth line is left unread.
    parse("[midi-control]\n3\n"
          "9 [2 0 144 1 2 3] [1 1 176 oops 5 6] [1 1 1 1 1 1]\n"
          "[1 1 1 1 1 1]\n"
          "9[ 1 0 128 4 5 6 ]\n"
          "3 [1 1 1 1 1 1]\n");
    EXPECT_EQ(*engine->get_midi_control_toggle(0), (midi_control{true, false, 144, 1, 2, 3}));
    // Reading stops at "oops": the values before it are kept, the rest stay 0, and the third
    // bracket is not reached.
    EXPECT_EQ(*engine->get_midi_control_on(0), (midi_control{true, true, 176, 0, 0, 0}));
    EXPECT_EQ(*engine->get_midi_control_off(0), midi_control{});
    // A line without a leading number uses up its place but sets nothing.
    EXPECT_EQ(*engine->get_midi_control_toggle(1), midi_control{});
    EXPECT_EQ(*engine->get_midi_control_toggle(2), (midi_control{true, false, 128, 4, 5, 6}));
    EXPECT_EQ(*engine->get_midi_control_toggle(3), midi_control{});
}

TEST_F(Settings, CountsStopAtTheEndOfTheFileAndBadLinesAreSkipped)
{
    // This is the largest signed 64-bit number, so the loops have to end with the file and not
    // with the count.
    const std::string endless = "\n9223372036854775807\n";
    // Entries 0 to 37 are filled first so that the line for 38 lands in place 38. The two lines
    // after it are surplus.
    parse("[midi-control]" + endless + unused_controls(0, 37) + "38 [1]\n39 [1]\n40 [1]\n");
    EXPECT_TRUE(engine->get_midi_control_toggle(38)->active);

    // Bus 1 has no value on its line and stays off, and there is no bus 40.
    parse("[midi-clock]" + endless + "0 2\n1\n40 1\n");
    EXPECT_EQ(buses().get_clock(0), clock_e::mod);
    EXPECT_EQ(buses().get_clock(1), clock_e::off);

    parse("[midi-input]" + endless + "5 0\n0\nnothing\n");
    EXPECT_TRUE(buses().get_input(0));

    parse("[keyboard-control]" + endless + "97 1\n98 2\n97 3\n");
    // A key that is listed twice keeps its last pattern, here 3 for 97, which is 'a'.
    EXPECT_THAT(engine->m_key_map, ElementsAre(Pair('a', 3), Pair('b', 2)));
}

struct UserDefinitions : files_test {
    static void parse(const std::string& text)
    {
        write_file("definitions", text);
        // These sections only fill global tables, so no engine is passed.
        ASSERT_TRUE(userfile{"definitions"}.parse(nullptr));
    }

    // Lists just the controllers marked active, so a test also notices entries that should not
    // have been set.
    static std::map<int, std::string> labels_of(int row)
    {
        const user_instrument_definition& instrument = global_user_instrument_definitions[row];
        std::map<int, std::string> labels;
        for (int controller = 0; controller < c_midi_values; ++controller) {
            if (instrument.controllers_active[controller])
                labels[controller] = instrument.controllers[controller];
        }
        return labels;
    }

    static std::map<int, int> channels_of(int bus)
    {
        std::map<int, int> rows;
        for (int channel = 0; channel < c_midi_channels; ++channel) {
            // A row of -1 marks a channel without an instrument.
            if (const int row = global_user_midi_bus_definitions[bus].instrument[channel];
                row != -1)
                rows[channel] = row;
        }
        return rows;
    }
};

TEST_F(UserDefinitions, TablesAreFilledAsFarAsTheCountsReach)
{
    // The sections may come in any order, even before the line with their count. One bus and three
    // instruments are counted, so bus 1 is ignored. Comments do not use up the four lines of
    // instrument 1, but the second line for controller 7 does, which leaves out 75.
    parse("[user-instrument-1]\nBig Synth\r\n4\n7 Volume\n# Comment\n10 Pan\n7 Level\r\n"
          "74 Cutoff\n75 Not counted\n"
          "[user-midi-bus-definitions]\n1\n"
          "[user-midi-bus-0]\nThe rack\n2\n0 3\n9 5\n"
          "[user-midi-bus-1]\nNot counted\n1\n0 1\n"
          "[user-instrument-definitions]\n3\n"
          "[user-instrument-2]\nOrgan\n2\n11 Swell\nPedal\n");
    EXPECT_EQ(global_user_midi_bus_definitions[0].alias, "The rack");
    EXPECT_THAT(channels_of(0), ElementsAre(Pair(0, 3), Pair(9, 5)));
    EXPECT_THAT(channels_of(1), ElementsAre());
    EXPECT_EQ(global_user_instrument_definitions[0].instrument, "");
    EXPECT_EQ(global_user_instrument_definitions[1].instrument, "Big Synth");
    // A label is the whole line with its number, and the later line for controller 7 replaces the
    // earlier one.
    EXPECT_THAT(labels_of(1),
                ElementsAre(Pair(7, "7 Level"), Pair(10, "10 Pan"), Pair(74, "74 Cutoff")));
    // "Pedal" has no number of its own, so it goes to the controller of the line before it, 11.
    EXPECT_THAT(labels_of(2), ElementsAre(Pair(11, "Pedal")));
}

TEST_F(UserDefinitions, WhatTheTablesHaveNoRoomForIsSkipped)
{
    // Buses end at 31 and instruments at 63. The number 4294967296 is 2 to the power of 32, which
    // would turn into a valid 0 if it were cut to 32 bits, as a channel or as a row.
    parse("[user-midi-bus-definitions]\n2000000000\n[user-instrument-definitions]\n2000000000\n"
          "[user-midi-bus-32]\nBeyond\n1\n0 1\n[user-instrument-64]\nBeyond\n1\n0 Bank\n"
          "[user-midi-bus-31]\nLast\n7\n15 2\n16 1\n-1 1\n4294967296 1\n2 4294967296\n3\nnothing\n"
          "[user-instrument-63]\n" +
          std::string(2000, 'n') + "\n2000000000\n128 High\n-1 Low\n127 Last\n");
    EXPECT_THAT(channels_of(31), ElementsAre(Pair(15, 2)));
    // The name is cut to 1023 characters, and its remainder must not be taken for the count line.
    EXPECT_EQ(global_user_instrument_definitions[63].instrument, std::string(1023, 'n'));
    EXPECT_THAT(labels_of(63), ElementsAre(Pair(127, "127 Last")));
}

}  // namespace
