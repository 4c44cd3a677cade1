/*
 * Gives the file tests an engine and resets the process-wide globals on construction, so that
 * nothing parsed by one test reaches the next.
 */
#pragma once

#include "base/globals.hpp"
#include "support/rig.hpp"

#include <gmock/gmock.h>

/// An engine, and the start-up globals as a new process has them.
struct files_test : rig, testing::Test {
    files_test() { reset_globals(); }

    static void reset_globals()
    {
        for (bool* flag :
             {&global_showmidi, &global_stats, &global_pass_sysex, &global_print_keys, &load_file,
              &global_priority, &global_with_jack_transport, &global_with_jack_master,
              &global_with_jack_master_cond, &global_manual_alsa_ports, &global_device_ignore})
            *flag = false;
        // The one flag here that starts as true, hence outside the loop.
        global_jack_start_mode = true;
        global_device_ignore_num = 0;
        global_filename = c_default_filename;
        global_user_midi_bus_definitions.fill({});
        global_user_instrument_definitions.fill({});
    }

    // Reached through the engine, so valid as long as the engine is.
    mastermidibus& buses() { return *engine->get_master_midi_bus(); }
};
