/*
 * Drives mastermidibus against a fake MIDI library whose devices, incoming messages and failures
 * are set by the test. A device's place in the list given to open is its device number, while
 * buses are counted separately for outputs and inputs, so the two numbers often differ. Tests
 * play, clock or poll through the bus object and compare what take_output or next_input hands
 * back. The last number in an expected output message is the device that got it.
 */
#include "midi/mastermidibus.hpp"

#include "base/text.hpp"
#include "base/timing.hpp"
#include "midi/bus_log.hpp"
#include "support/rig.hpp"

#include <gmock/gmock.h>

namespace {

using fake_midi::condition;
using fake_midi::messages;
using testing::HasSubstr;

const fake_midi::device c_output{.name = "Out", .output = true};
const fake_midi::device c_input{.name = "In", .input = true};

struct Buses : testing::Test {
    /// Answers what opening the devices prints.
    std::string open(const std::vector<fake_midi::device>& devices)
    {
        // The fake needs its device list before init goes looking for devices.
        fake_midi::reset(devices);
        return printed_by([&] { buses->init(); });
    }

    /// The next incoming message as "status:d1:d2"; empty without one.
    std::string next_input()
    {
        event e;
        if (!buses->get_midi_event(e))
            return "";
        return formatted("%02X:%d:%d", e.get_status(), e.get_data1(), e.get_data2());
    }

    /// Sends a note to each output bus, and answers the devices that get them; "-" for none.
    std::string devices_reached()
    {
        std::string devices;
        for (int bus = 0; bus < buses->get_num_out_buses(); ++bus) {
            buses->play(bus, {0, c_note_on, 60, 1}, 0);
            // Taking the output also clears it, so each answer belongs to the bus just played.
            // With "-23", bus 0 reaches nothing, bus 1 reaches device 2 and bus 2 reaches device
            // 3.
            const messages sent = fake_midi::take_output();
            devices += sent.empty() ? "-" : std::to_string(sent.front().device);
        }
        return devices;
    }

    // Declared before the buses, so it is there before them and is removed after they are gone.
    scratch_directory directory;
    std::unique_ptr<mastermidibus> buses = std::make_unique<mastermidibus>();
};

TEST_F(Buses, AreNumberedPerDirectionAndAFailedDeviceGetsNoNumber)
{
    // Old contents make sure that the logs are emptied and not merely appended to; the second one
    // must end up empty.
    write_file("midiinput.log", "the last run");
    write_file("midiinput2.log", "the last run");
    reset_log_files();

    // A fails as an output and B as an input. C then gets number 0 in both directions, which shows
    // that the failures used up no number.
    EXPECT_EQ(open({{"A", false, true, false}, {"B", true, false, false}, {"C", true, true}}),
              "[0x0] [Fake] [A] input[0] output[1]\n"
              "[0] APm_OpenOutput: fake error\n"
              "[0x1] [Fake] [B] input[1] output[0]\n"
              "[0] BPm_OpenInput: fake error\n"
              "[0x2] [Fake] [C] input[1] output[1]\n"
              "[0] C[0] CAvailable Buses\n"
              "[0] C\n");
    EXPECT_EQ(read_file("midiinput.log"), "[0x0] [Fake] [A] input[0] output[1]\n"
                                          "midibus starting: [0] A\n[0] A\n  -- output failed\n"
                                          "[0x1] [Fake] [B] input[1] output[0]\n"
                                          "midibus starting: [0] B\n[0] B\n  -- input failed\n"
                                          "[0x2] [Fake] [C] input[1] output[1]\n"
                                          "midibus starting: [0] C\n[0] C\n  -- output\n"
                                          "midibus starting: [0] C\n[0] C\n  -- input\n"
                                          "Available Out Buses\nbus: [0] C\n"
                                          "Available In Buses\nbus: [0] C\n");
    EXPECT_EQ(read_file("midiinput2.log"), "");

    // These are the output and the input of C, and both close with the bus object.
    EXPECT_EQ(fake_midi::open_streams(), 2);
    buses.reset();
    EXPECT_EQ(fake_midi::open_streams(), 0);
}

TEST_F(Buses, LogWritesExtraBytesInHexadecimal)
{
    // The length is 2, so the third byte must not appear.
    logToFile("bytes: ", "\x01\xF7\x03", 2);
    EXPECT_EQ(read_file("midiinput.log"), "bytes: 0x01 0xf7 ");
}

TEST_F(Buses, NamesAreCutAndUnknownNumbersHaveNone)
{
    // The 70 letters are cut to 54, which makes 58 characters with the "[1] " in front.
    open({c_output, {std::string(70, 'x'), false, true}, c_input});
    EXPECT_EQ(buses->get_midi_out_bus_name(1), "[1] " + std::string(54, 'x'));
    EXPECT_EQ(buses->get_midi_in_bus_name(0), "[0] In");
    // With two outputs and one input, these numbers lie just below and just past the valid ranges.
    EXPECT_EQ(buses->get_midi_out_bus_name(-1), "");
    EXPECT_EQ(buses->get_midi_out_bus_name(2), "");
    EXPECT_EQ(buses->get_midi_in_bus_name(1), "");
}

TEST_F(Buses, AThirtyThirdDeviceIsLeftOutAndHighDeviceNumbersWork)
{
    // The inputs take device numbers 0 to 255, which leaves 256 for the output, a number that does
    // not fit in one byte.
    std::vector<fake_midi::device> devices(256, c_input);
    devices.push_back(c_output);
    open(devices);

    EXPECT_EQ(buses->get_num_in_buses(), 32);
    // 32 inputs and the one output. The input with device number 0x20 is the thirty-third and is
    // logged as failed.
    EXPECT_EQ(fake_midi::open_streams(), 33);
    EXPECT_THAT(read_file("midiinput.log"),
                HasSubstr("[0x20] [Fake] [In] input[1] output[0]\n  -- input failed\n"));
    buses->play(0, {0, c_note_on, 60, 1}, 0);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0x90, 60, 1, 256}}));
}

TEST_F(Buses, SettingsMadeBeforeOpeningReachTheBusesThatExist)
{
    // Set while no bus exists yet. Two buses open in each direction, so the settings for 1 take
    // effect, and those for 3 and 200 must read as off afterwards.
    for (const int bus : {1, 3, 200}) {
        buses->set_clock(bus, clock_e::mod);
        buses->set_input(bus, true);
    }
    open({c_output, c_output, c_input, c_input});

    for (const int bus : {0, 1, 3, 200}) {
        EXPECT_EQ(buses->get_clock(bus), bus == 1 ? clock_e::mod : clock_e::off) << bus;
        EXPECT_EQ(buses->get_input(bus), bus == 1) << bus;
    }
    EXPECT_EQ(buses->get_bpm(), 150);
}

TEST_F(Buses, PlayAddsTheChannelAndIgnoresUnknownBuses)
{
    // The input in the middle has no output number, so output bus 1 is device 2.
    open({c_output, c_input, c_output});
    buses->play(1, {0, c_control_change, 7, 99}, 9);
    // Channels keep four bits: 17 becomes 1, and the status is sent as 0xE1.
    buses->play(0, {0, c_pitch_wheel, 1, 2}, 17);
    buses->play(2, {0, c_note_on, 60, 1}, 0);
    buses->play(255, {0, c_note_on, 60, 1}, 0);
    EXPECT_EQ(fake_midi::take_output(), (messages{{0xB9, 7, 99, 2}, {0xE1, 1, 2, 0}}));
}

TEST_F(Buses, InputComesInBusOrderWithoutChannelAndSilentNoteOnsEndNotes)
{
    open({c_output, c_input, c_input});
    buses->set_input(0, true);
    buses->set_input(1, true);
    EXPECT_EQ(buses->poll_for_midi(), 0);

    // Device 2 is input bus 1 and receives first, yet the message for bus 0 is read first.
    fake_midi::receive(2, 0x95, 60, 0);
    fake_midi::receive(1, 0xB3, 7, 64);
    // Two messages are waiting, so this answer is not a count.
    EXPECT_EQ(buses->poll_for_midi(), 1);
    EXPECT_EQ(next_input(), "B0:7:64");
    EXPECT_TRUE(buses->is_more_input());
    EXPECT_EQ(next_input(), "80:60:0");
    EXPECT_FALSE(buses->is_more_input());
}

TEST_F(Buses, DisabledInputIsDroppedAndDeviceZeroIsNeverRead)
{
    // With inputs alone, bus and device numbers are the same, and each note number below names its
    // device.
    open({c_input, c_input, c_input});
    buses->set_input(0, true);
    buses->set_input(2, true);
    for (const int device : {0, 1, 2})
        fake_midi::receive(device, 0x90, device, 1);

    EXPECT_EQ(next_input(), "90:2:1");
    EXPECT_FALSE(buses->is_more_input());
    // The message from device 1 came while its bus was off. Switching the bus on afterwards does
    // not bring it back.
    buses->set_input(1, true);
    EXPECT_EQ(next_input(), "");
}

TEST_F(Buses, APollErrorIsPrintedAndLosesNothing)
{
    // The output takes up device 0, whose input would not be read.
    open({c_output, c_input});
    buses->set_input(0, true);
    fake_midi::receive(1, 0x90, 60, 1);
    fake_midi::fail_next_poll(1);

    // The failed poll answers 0, as if nothing had come, but the note is still there for the next
    // read.
    EXPECT_EQ(printed_by([&] { EXPECT_EQ(buses->poll_for_midi(), 0); }), "Pm_Poll: fake error\n");
    EXPECT_EQ(next_input(), "90:60:1");
}

TEST_F(Buses, AnOverflowIsPrintedAndInputGoesOnWhetherEnabledOrNot)
{
    open({c_output, c_input});
    for (const bool enabled : {true, false}) {
        buses->set_input(0, enabled);
        // More messages than the fake can hold: 100 of the 120 come through an enabled input, and
        // the overflow is printed once.
        for (int value = 0; value < 120; ++value)
            fake_midi::receive(1, 0xB0, 7, value);
        int kept = 0;
        const std::string printed = printed_by([&] {
            while (buses->is_more_input())
                kept += next_input().starts_with("B0") ? 1 : 0;
        });
        EXPECT_EQ(printed, "Pm_Read: fake overflow\n");
        EXPECT_EQ(kept, enabled ? 100 : 0);

        // In the second round the input is still off here, and the note would be dropped.
        buses->set_input(0, true);
        fake_midi::receive(1, 0x90, 60, 1);
        EXPECT_EQ(next_input(), "90:60:1");
    }
}

TEST_F(Buses, TheOthersGoOnAsTheyWereWhenAnOutputFails)
{
    open({{.name = "Lost", .output = true}, c_input, c_output});
    buses->set_clock(0, clock_e::pos);
    buses->set_clock(1, clock_e::pos);
    buses->set_input(0, true);
    buses->init_clock(0);
    buses->clock(4);
    // Throws away the start and the pulse at tick 0, so that the comparison below sees just what
    // follows the failure.
    fake_midi::take_output();

    fake_midi::receive(1, 0x90, 60, 1);
    fake_midi::set_condition(0, condition::gone);
    // Pulses are 8 ticks apart, so tick 23 brings those of 8 and 16. The working output gets both
    // once, although the other one fails during the same call.
    EXPECT_EQ(printed_by([&] { buses->clock(23); }), "Lost contact with [0] Lost\n");
    EXPECT_EQ(fake_midi::take_output(), (messages{{0xF8, 0, 0, 2}, {0xF8, 0, 0, 2}}));
    EXPECT_EQ(fake_midi::open_streams(), 2);
    EXPECT_EQ(buses->get_midi_out_bus_name(1), "[1] Out");
    EXPECT_EQ(buses->get_num_out_buses(), 2) << "the settings file has a line for each";
    EXPECT_EQ(buses->get_clock(0), clock_e::pos);

    // PortMidi now calls this input device 0.
    fake_midi::receive(1, 0x90, 61, 1);
    // The note that arrived before the loss comes out first, then an event that marks the loss,
    // then the later note. A reader can tell from this order where input may be missing.
    EXPECT_EQ(next_input(), "90:60:1");
    EXPECT_EQ(next_input(), formatted("%02X:0:0", c_input_lost));
    EXPECT_EQ(next_input(), "90:61:1");
}

TEST_F(Buses, DevicesOfOneNameKeepTheirBuses)
{
    // Each step has a letter for each device: working, frozen or gone. The first one never opens.
    const std::vector<std::pair<std::string, const char*>> cases[] = {
        {{"wgww", "-23"}, {"wgwg", "-2-"}},
        {{"wwgw", "1-3"}, {"wwwf", "1--"}},
        {{"wwwg", "12-"}},
        {{"wfgw", "--3"}},
        {{"wggw", "--3"}},
    };
    for (const auto& steps : cases) {
        // The old object must close its devices before a new one is made and the fake is reset.
        // The assignment alone would build the new one first.
        buses.reset();
        buses = std::make_unique<mastermidibus>();
        open({{"Out", false, true, false}, c_output, c_output, c_output});
        for (const auto& [conditions, reached] : steps) {
            // A letter's position in "wfg" is taken as the value of the condition, so the order of
            // that enumeration matters here.
            for (int device = 0; device < 4; ++device)
                fake_midi::set_condition(
                    device, static_cast<condition>(std::string{"wfg"}.find(conditions[device])));
            printed_by([&, wanted = reached] { EXPECT_EQ(devices_reached(), wanted); });
        }
    }
}

TEST_F(Buses, AFrozenOutputIsTriedOnceASecondAndNamedOnceForEachOutage)
{
    open({c_output, {.name = "Synth", .output = true}});
    const long start_ms = clock_ms();
    const std::string printed = printed_by([&] {
        fake_midi::set_condition(1, condition::frozen);
        // Ends at the second restart, or at once if the notes reach anything but the first device.
        // The checks after it then tell which happened, and that the second attempt came no sooner
        // than a second after the start.
        EXPECT_TRUE(
            eventually([&] { return devices_reached() != "0-" || fake_midi::restarts() > 1; }));
        EXPECT_EQ(fake_midi::restarts(), 2);
        EXPECT_GE(clock_ms() - start_ms, 1000);

        fake_midi::set_condition(1, condition::working);
        EXPECT_TRUE(eventually([&] { return devices_reached() == "01"; }));
        // A second outage after a recovery is printed again, whereas the many failed notes of the
        // first one gave a single line.
        fake_midi::set_condition(1, condition::frozen);
        EXPECT_EQ(devices_reached(), "0-");
    });
    EXPECT_EQ(printed, "Lost contact with [1] Synth\nLost contact with [1] Synth\n");
}

}  // namespace
