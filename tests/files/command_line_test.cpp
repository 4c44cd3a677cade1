/*
 * Feeds option strings to the command line parser and checks the global settings they leave, which
 * parse() resets before each call.
 */
#include "command_line.hpp"
#include "files/files_test.hpp"

#include <iterator>
#include <sstream>

namespace {

struct CommandLine : files_test {
    static bool parse(const std::string& line)
    {
        reset_globals();
        std::istringstream text{"zindo " + line};
        std::vector<std::string> words{std::istream_iterator<std::string>{text}, {}};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        // argv needs a null after its last word, which the count leaves out.
        argv.push_back(nullptr);
        return parse_command_line(static_cast<int>(words.size()), argv.data());
    }
};

// -p takes an argument where --priority does not, so "-p --stats" swallows the second word and
// leaves the statistics off. Flags are compared by address, since --file and -f share one.
TEST_F(CommandLine, EachOptionRaisesItsOwnFlagAndNoOther)
{
    const std::pair<const char*, const bool*> cases[] = {
        {"--file a", &load_file},
        {"-f a", &load_file},
        {"--showmidi", &global_showmidi},
        {"--stats", &global_stats},
        {"--priority", &global_priority},
        {"-p --stats", &global_priority},
        {"--ignore 3", &global_device_ignore},
        {"--jack_transport", &global_with_jack_transport},
        {"--jack_master", &global_with_jack_master},
        {"--jack_master_cond", &global_with_jack_master_cond},
        {"--manual_alsa_ports", &global_manual_alsa_ports},
        {"--pass_sysex", &global_pass_sysex},
        {"word --show_keys", &global_print_keys},
    };
    for (const auto& [line, raised] : cases) {
        EXPECT_TRUE(parse(line)) << line;
        for (const auto& other : cases)
            EXPECT_EQ(*other.second, other.second == raised) << line << " / " << other.first;
    }
}

TEST_F(CommandLine, ArgumentsAreTakenAndTheLastOneWins)
{
    EXPECT_TRUE(parse("-f one --ignore 12x -v --file=two three"));
    EXPECT_EQ(global_filename, "two");
    EXPECT_EQ(global_device_ignore_num, 12);

    // The first option sets 0, so the second must win. 4294967296 is two to the 32nd and counts as
    // true, where 32 bits would make it 0.
    const std::pair<std::string, bool> modes[] = {
        {"0", false}, {"-1", false}, {"song", false}, {"4294967296", true}, {"1", true}};
    for (const auto& [argument, song_mode] : modes) {
        EXPECT_TRUE(parse("--jack_start_mode 0 --jack_start_mode " + argument));
        EXPECT_EQ(global_jack_start_mode, song_mode) << argument;
    }
}

// Covers -p and --file without their argument, and --stats with one it does not take.
TEST_F(CommandLine, HelpAndMistakesAskForTheUsage)
{
    for (const char* line : {"--help", "-h", "-s", "-k", "--unknown", "--file", "-p", "--stats=1"})
        EXPECT_FALSE(parse(line)) << line;
}

}  // namespace
