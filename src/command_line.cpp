/*
 * Turns the command line into start-up settings and prints the help text. getopt_long reduces each
 * option to one letter, and apply_option() stores its effect in the globals. Options take effect
 * as they are read, so those ahead of a help request or an error are already applied when parsing
 * returns false.
 */
#include "command_line.hpp"

#include "base/globals.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>

namespace {

/// The other letters of the table only tell the long options apart.
constexpr const char* c_short_options = "p:f:v";

// With null flag pointers, getopt_long returns the letter in the last column. The empty entry ends
// the table.
constexpr option long_options[] = {
    {"file", required_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"showmidi", no_argument, nullptr, 's'},
    {"stats", no_argument, nullptr, 'S'},
    {"priority", no_argument, nullptr, 'p'},
    {"ignore", required_argument, nullptr, 'i'},
    {"jack_transport", no_argument, nullptr, 'j'},
    {"jack_master", no_argument, nullptr, 'J'},
    {"jack_master_cond", no_argument, nullptr, 'C'},
    {"jack_start_mode", required_argument, nullptr, 'M'},
    {"manual_alsa_ports", no_argument, nullptr, 'm'},
    {"pass_sysex", no_argument, nullptr, 'P'},
    {"show_keys", no_argument, nullptr, 'k'},
    {},
};

/// 0 if the text does not begin with a number.
int leading_number(const char* text)
{
    // strtol stops at the limits of long, and the clamp keeps the cast within int: 3000000000
    // becomes INT_MAX.
    return static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

// Only the cases that read `argument` may rely on it: their options require one, while for plain
// flags it is null.
void apply_option(int code, const char* argument)
{
    switch (code) {
    case 'f':
        load_file = true;
        global_filename = argument;
        break;
    case 'i':
        global_device_ignore = true;
        global_device_ignore_num = leading_number(argument);
        break;
    case 's': global_showmidi = true; break;
    case 'S': global_stats = true; break;
    case 'p': global_priority = true; break;
    case 'j': global_with_jack_transport = true; break;
    case 'J': global_with_jack_master = true; break;
    case 'C': global_with_jack_master_cond = true; break;
    // "1" gives true; "0", a negative number or text without a leading number gives false.
    case 'M': global_jack_start_mode = leading_number(argument) > 0; break;
    case 'm': global_manual_alsa_ports = true; break;
    case 'P': global_pass_sysex = true; break;
    case 'k': global_print_keys = true; break;
    default: break;
    }
}

}  // namespace

bool parse_command_line(int argc, char** argv)
{
    optind = 0;  // Makes the parser start afresh.
    for (;;) {
        const int code = getopt_long(argc, argv, c_short_options, long_options, nullptr);
        // The options are used up; words left over that are not options are ignored.
        if (code == -1)
            return true;
        // getopt_long answers '?' for an unknown option or a missing argument.
        if (code == 'h' || code == '?')
            return false;
        apply_option(code, optarg);
    }
}

// The text is written by hand, not built from long_options, so a change to the table does not show
// up here by itself.
void print_usage()
{
    std::printf("usage: zindo [options]\n"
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
                "\n\n\n");
}
