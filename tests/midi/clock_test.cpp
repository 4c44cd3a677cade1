/*
 * Checks which clock messages an output bus sends as the tick moves on, for each clock mode. A
 * test sets the mode, calls init_clock with a starting tick and then asks heard_by for later
 * ticks; the answer holds just what was sent since the last look. Pulses are 8 ticks apart, and
 * the song position counts units of 48 ticks. The clock modulo is static in midibus, so it stays
 * set from one test to the next.
 */
#include "support/rig.hpp"

#include <gtest/gtest.h>

namespace {

struct Clock : rig, testing::Test {
    std::string heard_by(long tick)
    {
        buses.clock(tick);
        return heard();
    }

    mastermidibus& buses = *engine->get_master_midi_bus();
};

TEST_F(Clock, EachModeAnnouncesAStartAndPulsesFromItsBoundary)
{
    // The modulo counts units of 48 ticks: 64 gives boundaries at multiples of 3072, and 16 at
    // multiples of 768. The last case passes the range of 32 bits.
    const struct {
        clock_e mode;
        long modulo, start;
        const char* announcement;
        long first_pulse;
    } cases[] = {
        {clock_e::pos, 64, 0, "start", 0},
        {clock_e::pos, 64, 100, "continue position:2", 144},
        {clock_e::pos, 64, 9600, "continue position:200", 9600},
        {clock_e::mod, 64, 0, "start", 0},
        {clock_e::mod, 64, 100, "start", 3072},
        {clock_e::mod, 64, 3072, "start", 3072},
        {clock_e::mod, 16, 100, "start", 768},
        {clock_e::mod, 100'000'000, 100, "start", 4'800'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        buses.set_clock(0, c.mode);
        midibus::set_clock_mod(c.modulo);
        buses.init_clock(c.start);
        EXPECT_EQ(heard_by(c.first_pulse - 1), c.announcement);
        EXPECT_EQ(heard_by(c.first_pulse), "clock");
        EXPECT_EQ(heard_by(c.first_pulse + 7), "");
        EXPECT_EQ(heard_by(c.first_pulse + 24), "clock clock clock");
        // Going back to an earlier tick must not send its pulse again.
        EXPECT_EQ(heard_by(c.first_pulse), "");
        buses.stop();
        EXPECT_EQ(heard(), "stop");
    }
}

TEST_F(Clock, AModuloBelowOneIsIgnored)
{
    midibus::set_clock_mod(16);
    midibus::set_clock_mod(0);
    midibus::set_clock_mod(-4);
    EXPECT_EQ(midibus::get_clock_mod(), 16);
}

TEST_F(Clock, OffAndUnknownModesSendNothing)
{
    // 3 and -1 are no modes, and must be stored as off.
    for (const int mode : {0, 3, -1}) {
        buses.set_clock(0, static_cast<clock_e>(mode));
        EXPECT_EQ(buses.get_clock(0), clock_e::off);
        buses.init_clock(0);
        buses.clock(100);
        buses.jump_clock(960);
        buses.continue_from(960);
        buses.stop();
        EXPECT_EQ(heard(), "") << mode;
    }
}

TEST_F(Clock, SwitchedOnInMidRunItSendsNoBurst)
{
    buses.init_clock(0);
    // The 126 pulses from tick 0 to 1000 pass while the clock is off, and must not be made up for
    // later.
    buses.clock(1001);
    buses.set_clock(0, clock_e::pos);
    EXPECT_EQ(heard_by(1008), "clock");

    buses.set_clock(0, clock_e::off);
    buses.stop();
    buses.init_clock(9600);
    buses.set_clock(0, clock_e::pos);
    EXPECT_EQ(heard_by(9601), "clock");
}

TEST_F(Clock, AJumpNeitherBurstsNorStalls)
{
    for (const clock_e mode : {clock_e::pos, clock_e::mod}) {
        buses.set_clock(0, mode);
        buses.init_clock(0);
        heard_by(20);
        buses.jump_clock(4800);
        // 4800 / 48 gives position 100. The next pulse after 4800 is due at 4808, so 4807 hears
        // just one.
        EXPECT_EQ(heard_by(4807), mode == clock_e::pos ? "continue position:100 clock" : "clock");
        buses.jump_clock(48);
        EXPECT_EQ(heard_by(55), mode == clock_e::pos ? "continue position:1 clock" : "clock");
    }
}

}  // namespace
