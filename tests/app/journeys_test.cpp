/*
 * Takes the running program through whole sessions: each test prepares files, launches the
 * program, works it through its windows, keys or MIDI input, and checks what it sends and saves.
 * Journey adds the ways into the two editors. Several tests launch twice, to see what outlives a
 * restart.
 */
#include "app/stage.hpp"

#include "files/midifile.hpp"

#include <gmock/gmock.h>
#include <set>

namespace {

using fake_midi::messages;
using testing::HasSubstr;

// Buttons and menu entries, in reading order.
constexpr int c_new_or_edit = 0;
constexpr int c_song_editor_button = -1;
constexpr int c_song_play_button = 1;
constexpr int c_play_toggle = -4;
constexpr int c_thru_toggle = -3;
constexpr int c_record_toggle = -2;

/// In a pattern editor as it opens.
constexpr long roll_y(int note)
{
    // Rows are 8 pixels high with note 72 at the top, and 4 aims at a row's middle: note 60 gives
    // 12 * 8 + 4 = 100.
    return (72 - note) * 8 + 4;
}

constexpr const char* c_input_enabled = "[midi-input]\n1\n0 1\n";

struct Journey : stage {
    x_window edit_first_slot(const std::string& title)
    {
        // Button 3 opens the slot's menu, from which choose then takes the first entry.
        click(canvas_of(main_window), 40, 30, 3);
        choose(c_new_or_edit);
        return window(title);
    }

    x_window open_song_editor()
    {
        screen.activate(main_window);
        click(button_of(main_window, c_song_editor_button));
        return window("Song Editor");
    }
};

TEST_F(Journey, APaintedAndArrangedSongPlaysTheSameAfterARestart)
{
    launch();
    const x_window editor = edit_first_slot("Untitled");
    click(canvas_of(editor), 5, roll_y(60));
    click(canvas_of(editor), 100, roll_y(64));
    click(button_of(editor, c_play_toggle));
    click(canvas_of(editor), 300, roll_y(70), 3);  // Gives the roll the keyboard.
    tap("space");
    ASSERT_TRUE(hears({0x80, 64, 100}));
    tap("space");
    screen.request_close(editor);
    await_closing(editor);

    // At 32 ticks a pixel, x 5 is tick 160 and x 30 is tick 960. The stroke so covers the
    // repetitions at 0 and at 768, which are the two bars expected below.
    drag(canvas_of(open_song_editor()), 5, 30, 10);
    file_menu(c_save);
    quit();

    launch({"--file", "untitled.zdo"});
    EXPECT_THAT(main_window.title, testing::EndsWith("  untitled.zdo"));
    click(button_of(open_song_editor(), c_song_play_button));
    const messages bar{{0x90, 60, 100}, {0x80, 60, 100}, {0x90, 64, 100}, {0x80, 64, 100}};
    ASSERT_TRUE(eventually([&] { return heard().size() >= 2 * bar.size(); }));
    quit();

    messages two_bars = bar;
    two_bars.insert(two_bars.end(), bar.begin(), bar.end());
    EXPECT_EQ(heard(), two_bars);
}

TEST_F(Journey, WhatIsPlayedInSoundsThroughThruAndIsSaved)
{
    write_file(".zindorc", c_input_enabled);
    pattern(0).set_midi_channel(4);
    ASSERT_TRUE(midifile{"take.zdo"}.write(engine.get()));

    launch({"-f", "take.zdo"});
    const x_window editor = edit_first_slot("Untitled");
    click(button_of(editor, c_record_toggle));
    click(button_of(editor, c_thru_toggle));
    // The two clicks take effect in the program's own time, so the message is repeated until one
    // comes through. Several may be recorded, which is why the last check looks only at the end of
    // the events.
    ASSERT_TRUE(eventually([&] {
        send(0xB0, 1, 0);
        return !heard().empty();
    }));
    // These come in on another channel (0x99) and must leave on the pattern's own, 4. A note-on
    // with velocity 0 leaves as a note-off, 0x84.
    send(0x99, 67, 90);
    send(0x99, 67, 0);
    EXPECT_TRUE(hears({0x94, 67, 90}));
    EXPECT_TRUE(hears({0x84, 67, 0}));
    file_menu(c_save);
    quit();  // With the editor still open and recording.

    ASSERT_TRUE(midifile{"take.zdo"}.replace_song(engine.get()));
    EXPECT_THAT(events_of(*engine->get_sequence(0)), testing::EndsWith("B0:1:0@0 67@0-0"));
}

TEST_F(Journey, PadsSwitchSlotsAndQuittingEndsTheirNotes)
{
    write_file(".zindorc", std::string{c_input_enabled} +
                               "[midi-control]\n2\n"
                               "0 [1 0 144 36 1 127] [0 0 0 0 0 0] [0 0 0 0 0 0]\n"
                               "1 [1 0 144 37 1 127] [0 0 0 0 0 0] [0 0 0 0 0 0]\n");
    pattern(0, "60@8-700");
    pattern(1, "72@8-700 74@16-700");
    ASSERT_TRUE(midifile{"pads.zdo"}.write(engine.get()));

    launch({"--file", "pads.zdo"});
    send(0x90, 36, 100);
    // FA starts the transport and each F8 is a MIDI clock, 24 to a quarter note. At 192 ticks a
    // quarter that is 8 ticks, so the first clock reaches the notes at 8 and the second the one at
    // 16.
    send(0xFA);
    send(0xF8);
    ASSERT_TRUE(hears({0x90, 60, 100}));
    send(0x90, 36, 100);
    send(0x90, 37, 100);
    send(0xF8);
    ASSERT_TRUE(hears({0x90, 74, 100}));
    quit();
    // Note 60 ends when its slot is switched off, and 74 ends with the program. Note 72 is
    // missing, since slot 1 came on only after tick 8.
    EXPECT_EQ(heard(), (messages{{0x90, 60, 100}, {0x80, 60, 0}, {0x90, 74, 100}, {0x80, 74, 0}}));
}

TEST_F(Journey, AClockOptionIsKeptAfterARestart)
{
    launch({"--jack_master"});
    file_menu(c_options);
    const x_window dialog = window("Options");
    click(button_of(dialog, -3));  // "On (Pos)", before "On (Mod)" and " Ok ".
    click(button_of(dialog, -1));
    await_closing(dialog);
    quit();
    EXPECT_THAT(read_file("printed"), HasSubstr("Writing [./.zindorc]\n"));
    EXPECT_THAT(read_file(".zindorc"), HasSubstr("serve as JACK Master.\n1\n"));
    EXPECT_FALSE(std::filesystem::exists("autosave.mid"));

    launch();
    tap("space");
    ASSERT_TRUE(hears({0xF8}));
    quit();
    EXPECT_EQ(heard().front(), fake_midi::message{0xFA});
    EXPECT_EQ(heard().back(), fake_midi::message{0xFC});
}

TEST_F(Journey, TheDemoSongPlaysFromTheKeysWithoutAClick)
{
    launch({"--file", DEMO_SONG});
    for (const char* key : {"1", "2", "3", "space"})
        tap(key);
    const std::set drums_bass_and_chords{0x99, 0x90, 0x91};
    EXPECT_TRUE(eventually([&] {
        std::set<int> statuses;
        for (const fake_midi::message& m : heard())
            statuses.insert(m.status);
        // includes needs both ranges sorted, which the sets ensure; other statuses, such as
        // note-offs, do no harm.
        return std::ranges::includes(statuses, drums_bass_and_chords);
    }));
    quit();
}

}  // namespace
