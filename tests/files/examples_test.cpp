/*
 * Loads the two example configuration files and checks their effect on a running engine: clocks,
 * keys, patterns switched by incoming MIDI, and instrument names.
 */
#include "base/globals.hpp"
#include "files/optionsfile.hpp"
#include "files/userfile.hpp"
#include "support/rig.hpp"

#include <gtest/gtest.h>
#include <utility>

namespace {

struct Examples : rig, testing::Test {};

TEST_F(Examples, TheConfigurationFilesDoWhatTheirCommentsSay)
{
    // Emptying the map first proves that the file itself lists all the usual keys.
    const auto usual_keys = std::exchange(engine->m_key_map, {});
    ASSERT_TRUE(optionsfile{EXAMPLES "/zindorc"}.parse(engine.get()));
    EXPECT_EQ(engine->get_master_midi_bus()->get_clock(1), clock_e::pos);
    EXPECT_EQ(engine->m_key_map, usual_keys);

    const sequence& last = pattern(3);
    // Note 39 switches the pattern on, and controller 64 with value 0 switches it off.
    receive(0x90, 39, 100);
    EXPECT_TRUE(last.get_playing());
    receive(0xB0, 64, 0);
    EXPECT_FALSE(last.get_playing());

    ASSERT_TRUE(userfile{EXAMPLES "/zindousr"}.parse(engine.get()));
    ASSERT_TRUE(user_instrument(0, 0) != nullptr && user_instrument(0, 9) != nullptr);
    EXPECT_EQ(user_instrument(0, 0)->controllers[74], "74 Cutoff");
    EXPECT_EQ(user_instrument(0, 9)->instrument, "Drum machine");
    // This fixture does not reset the globals, so the tables are emptied for later tests.
    global_user_midi_bus_definitions = {};
    global_user_instrument_definitions = {};
}

}  // namespace
