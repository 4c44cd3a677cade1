/*
 * Checks what the program does before it opens a display: option parsing, the usage text and the
 * emptying of logs. Each test runs it through a shell, inside a scratch directory and with DISPLAY
 * unset.
 */
#include "support/rig.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr const char* c_usage =
    "usage: zindo [options]\n"
    "\n"
    "options:\n"
    "    --help : show this message\n"
    "    --file <filename> : load midi file on startup\n"
    "    --manual_alsa_ports : zindo won't attach alsa ports\n"
    "    --showmidi : dumps incoming midi to screen\n"
    "    --priority : runs higher priority with FIFO scheduler (must be root)\n"
    "    --pass_sysex : passes any incoming sysex messages to all outputs \n"
    "    --show_keys : prints pressed key value\n"
    "    --jack_transport : zindo will sync to jack transport\n"
    "    --jack_master : zindo will try to be jack master\n"
    "    --jack_master_cond : jack master will fail if there is already a master\n"
    "    --jack_start_mode <x> : when zindo is synced to jack, the following play\n"
    "                          modes are available (0 = live mode)\n"
    "                                              (1 = song mode) (default)\n"
    "\n\n\n";

/// Runs the program to its end and answers its wait status; what it prints goes to "printed".
int run_without_display(const std::string& options)
{
    // HOMEPATH=. makes the program keep its settings in the scratch directory. The inner quotes
    // let its own path contain spaces.
    const std::string program = "env -u DISPLAY HOMEPATH=. '" ZINDO_PROGRAM "' ";
    return std::system((program + options + " >printed").c_str());
}

TEST(Startup, UsageNeedsNoDisplayAndLeavesTheSettingsAlone)
{
    const scratch_directory directory;
    write_file(".zindorc", "# Mine\n");
    // Each of these must end in the usage. In the second, a valid option comes before the unknown
    // one and still must not reach .zindorc: main returns before write_settings.
    for (const char* options : {"--help", "--jack_master --unknown", "-h", "--file"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(run_without_display(options), 0);
        EXPECT_EQ(read_file("printed"), std::string{"Reading [./.zindorc]\n"
                                                    "Reading [./.zindousr]\n"
                                                    "Error Reading [./.zindousr]\n"} +
                                            c_usage);
        EXPECT_EQ(read_file(".zindorc"), "# Mine\n");
    }
}

TEST(Startup, ToolkitOptionsAreNotMistakes)
{
    const scratch_directory directory;
    // gtk_parse_args takes both options out before the program's own parser sees them, so the run
    // gets as far as the display and fails there.
    EXPECT_NE(run_without_display("--sync --name stage"), 0) << "there is no display to open";
    EXPECT_EQ(read_file("printed").find("usage"), std::string::npos);
}

TEST(Startup, EachRunBeginsWithEmptyLogs)
{
    const scratch_directory directory;
    write_file("midiinput.log", "an earlier run");
    // --help is enough, since main resets the logs before it looks at the options.
    run_without_display("--help");
    EXPECT_EQ(read_file("midiinput.log"), "");
}

}  // namespace
