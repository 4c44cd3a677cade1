/*
 * Checks events by themselves: which bits of status and data are kept, how events sort, and who
 * owns the bytes of a sysex message. The tick decides the order first and the kind of message
 * second, which keeps a program change ahead of the notes it is meant for.
 */
#include "midi/event.hpp"

#include "support/rig.hpp"

#include <algorithm>
#include <gtest/gtest.h>

TEST(Event, ChannelMessagesLoseTheirChannelAndDataKeepsSevenBits)
{
    EXPECT_EQ(event(0, 0x93, 0, 0).get_status(), 0x90);
    EXPECT_EQ(event(0, 0xEF, 0, 0).get_status(), 0xE0);
    EXPECT_EQ(event(0, 0xF8, 0, 0).get_status(), 0xF8);

    // Seven bits are kept: 200 - 128 is 72, and 130 - 128 is 2.
    event e{0, c_control_change, 200, 130};
    EXPECT_EQ(e.get_data1(), 72);
    EXPECT_EQ(e.get_data2(), 2);

    e.set_data(0, 127);
    // Both steps wrap round, from 0 to 127 and from 127 to 0.
    e.decrement_data1();
    e.increment_data2();
    EXPECT_EQ(e.get_data1(), 127);
    EXPECT_EQ(e.get_data2(), 0);
}

TEST(Event, OneTickOrdersProgramsThenControllersThenPressureThenNotes)
{
    std::vector<event> events;
    for (const unsigned char status : {0x80, 0x90, 0xE0, 0xA0, 0xD0, 0xB0, 0xC0})
        events.emplace_back(10, status, 0, 0);
    // Added last, but its earlier tick must bring it to the front.
    events.emplace_back(9, c_note_off, 0, 0);
    std::stable_sort(events.begin(), events.end());

    std::vector<int> statuses;
    for (const event& e : events)
        statuses.push_back(e.get_status());
    EXPECT_EQ(statuses, (std::vector{0x80, 0xC0, 0xB0, 0xE0, 0xA0, 0xD0, 0x90, 0x80}));
}

TEST(Event, SysexGrowsUntilItsEndAndCopiesOwnTheirBytes)
{
    const std::vector<unsigned char> head(16, 0x01);
    const std::vector<unsigned char> tail{0x02, 0xF7};
    event e{5, c_sysex, 0, 0};
    e.start_sysex();
    EXPECT_TRUE(e.append_sysex(head.data(), 16));
    // False means that the end byte F7 has been seen and no more is expected.
    EXPECT_FALSE(e.append_sysex(tail.data(), 2));

    const event copy = e;
    // Clearing the original must leave the copy's 18 bytes alone; the printed length 0012 is
    // hexadecimal.
    e.start_sysex();
    EXPECT_EQ(e.get_sysex(), nullptr);
    EXPECT_EQ(printed_by([&] { copy.print(); }),
              "[000005] [0012] F0 \n"
              "    01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 \n"
              "    02 F7 \n");
}
