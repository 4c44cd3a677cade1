/*
 * Checks the editor window around its drawing views: what its menus offer and show, how it rounds
 * and keeps a pattern's length, how it displays names, and what remains when it closes. The Editor
 * tests own their editor directly and reopen it to see which settings last. The Lifetime tests
 * open editors through a slot menu, as several windows may then share one engine, and afterwards
 * let timers run and notes arrive to show that nothing still refers to a closed window.
 */
#include "editor_rig.hpp"

#include "base/globals.hpp"
#include "ui/slot_menu/seqmenu.hpp"

#include <gmock/gmock.h>
#include <gtkmm/imagemenuitem.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Tests find the buttons by these tooltips, so wording and spacing, even the two blanks in
// c_beat_width, have to follow the editor's texts.
constexpr auto c_beats = "Time Signature. Beats per Measure";
constexpr auto c_beat_width = "Time Signature.  Length of Beat";
constexpr auto c_length = "Sequence length in Bars.";
constexpr auto c_bus = "Select Output Bus.";
constexpr auto c_channel = "Select Midi channel.";
constexpr auto c_background = "Background Sequence";
constexpr auto c_play = "Sequence dumps data to midi bus.";
constexpr auto c_record = "Records incoming midi data.";
constexpr auto c_thru = "Incoming midi data passes thru to sequences midi bus and channel.";

struct Editor : editor_rig {
    /// The text of the display to the right of a button.
    std::string shown(Gtk::Widget& button) const
    {
        // The display is taken to be the next child of the button's row. The button must therefore
        // not be the last child, and the cast throws if its neighbour is no text entry.
        const std::vector<Gtk::Widget*> row = button.get_parent()->get_children();
        return dynamic_cast<Gtk::Entry&>(**(std::ranges::find(row, &button) + 1)).get_text();
    }

    std::string shown(const std::string& tooltip) const
    {
        return shown(with_tooltip(*editor, tooltip));
    }

    std::string offered(const std::string& tooltip, const std::vector<std::string>& path = {}) const
    {
        Gtk::MenuShell& showing = menu(tooltip);
        const std::string labels = entries(showing, path);
        // The menu is closed again so that the next one can be opened by a click.
        showing.deactivate();
        return labels;
    }

    Gtk::Button& event_button() const
    {
        // This button is found by its label, blanks included. The result is used unchecked, so a
        // changed label would break each test that needs the event menu.
        const auto buttons = all<Gtk::Button>(*editor);
        return **std::ranges::find(buttons, " Event ", &Gtk::Button::get_label);
    }

    Gtk::MenuShell& event_menu() const { return menu(event_button()); }

    /// The labels of the entries with a full square.
    static std::string marked(Gtk::MenuShell& menu)
    {
        std::string labels;
        // Submenus are searched in place, so the labels come out in the order of the menu, with
        // nested ones where their submenu stands.
        for (Gtk::MenuItem* item : all<Gtk::MenuItem>(menu)) {
            if (auto* pictured = dynamic_cast<Gtk::ImageMenuItem*>(item)) {
                const auto square = dynamic_cast<Gtk::Image&>(*pictured->get_image()).get_pixbuf();
                // The alpha byte of the pixel in column 5 of row 5: five full rows, then five
                // pixels of 4 bytes, then 3 more to pass red, green and blue. An empty square is
                // transparent there, a full one is not.
                const int alpha_in_middle = 5 * square->get_rowstride() + 5 * 4 + 3;
                if (square->get_pixels()[alpha_in_middle] != 0)
                    labels += find<Gtk::Label>(*item).get_text() + "|";
            } else if (item->has_submenu()) {
                labels += marked(*item->get_submenu());
            }
        }
        return labels;
    }
};

/// Stands for the views that have a slot menu.
struct slot_view : seqmenu {
    explicit slot_view(perform& engine) : seqmenu(engine) {}
    using seqmenu::popup_menu;
    void redraw(int /*slot*/) override {}
};

// Has no editor member: the windows belong to the slot menu's side, so tests reach them by
// reference and must not use one after closing it.
struct Lifetime : ui_rig, testing::Test {
    void choose_on(int slot, const std::string& label) const
    {
        view->popup_menu(slot);
        // The menu has to be on the screen before open_menu() can find it.
        settle();
        choose(open_menu(), {label});
    }

    /// Opens an editor from the slot menu and puts it where it covers no other.
    Gtk::Window& edit(int slot, const std::string& label = "Edit") const
    {
        // The new editor is known only as the window that was not there before. Its x is 750 for
        // each earlier window, so a third editor goes to 1500.
        const std::vector<Gtk::Window*> before = windows();
        choose_on(slot, label);
        for (Gtk::Window* window : windows()) {
            if (std::ranges::count(before, window) == 0) {
                present(*window, {750 * std::ssize(before), 0});
                return *window;
            }
        }
        // Reached when the choice opened no window, for example because the slot's editor was
        // already open and was only raised.
        throw std::runtime_error{"no editor has opened"};
    }

    /// Leaves one note held through thru and another on the editor's keyboard.
    void hold_notes(Gtk::Window& editor)
    {
        // With both toggles on, the incoming note 40 is passed to the output, and the key pressed
        // below is never let go. A failed assertion here leaves only this helper, not the test
        // that called it.
        click(with_tooltip(editor, c_thru));
        click(with_tooltip(editor, c_record));
        receive(c_note_on, 40, 100);
        press(find<seqkeys>(editor), {25, 20});
        ASSERT_EQ(fake_midi::sounding_notes(), 2);
    }

    /// A timer or an input target that was left behind would now touch freed memory.
    void expect_nothing_left()
    {
        // Waiting comes first so that a leftover timer gets its chance to run. The note sent at
        // the end would sound if the input still had a target, and the count of 0 also shows that
        // notes held before the closing have ended.
        await_timers();
        EXPECT_TRUE(windows().empty());
        EXPECT_FALSE(engine->is_sequence_in_edit(0));
        EXPECT_EQ(engine->get_master_midi_bus()->get_sequence_input(), nullptr);
        receive(c_note_on, 41, 100);
        EXPECT_EQ(fake_midi::sounding_notes(), 0);
    }

    // Being a member of the fixture, the view is destroyed before the base that holds the engine
    // it refers to.
    std::unique_ptr<slot_view> view = std::make_unique<slot_view>(*engine);
};

}  // namespace

TEST_F(Editor, MenusOfferAndShowEachSetting)
{
    // One button: the menu's entries, the text shown at first, the entry to choose and the text
    // shown after it. The last two can differ, as the note length "1" is shown as "1/1".
    struct setting {
        std::string tooltip, entries, initial, choice, shown;
    };
    const std::string to_16 = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16";
    const std::string note_values =
        "1|1/2|1/4|1/8|1/16|1/32|1/64|1/128|-|1/3|1/6|1/12|1/24|1/48|1/96|1/192";
    const auto bus = [this](int n) {
        return engine->get_master_midi_bus()->get_midi_out_bus_name(n);
    };
    const std::vector<setting> settings{
        {c_beats, to_16, "4", "7", "7"},
        {c_beat_width, "1|2|4|8|16", "4", "8", "8"},
        {c_length, to_16 + "|32|64", "1", "64", "64"},
        {c_bus, bus(0) + "|" + bus(1), bus(0), bus(1), bus(1)},
        {c_channel, to_16, "1", "16", "16"},
        {"Grid snap.", note_values, "1/16", "1/192", "1/192"},
        {"Note Length.", note_values, "1/16", "1", "1/1"},
        {"Zoom. Pixels to Ticks", "1:1|1:2|1:4|1:8|1:16|1:32", "1:2", "1:32", "1:32"},
        {"Key of Sequence", "C|C#|D|D#|E|F|F#|G|G#|A|A#|B", "C", "A#", "A#"},
        {"Musical Scale", "Off|Major|Minor", "Off", "Minor", "Minor"},
    };
    open("");
    for (const setting& s : settings) {
        EXPECT_EQ(shown(s.tooltip), s.initial);
        EXPECT_EQ(offered(s.tooltip), s.entries);
        choose(menu(s.tooltip), {s.choice});
        EXPECT_EQ(shown(s.tooltip), s.shown);
    }
    // 64 bars of 7 eighths at 96 ticks each. The three choices are made one after the other, so
    // this also shows that changing one keeps the others.
    EXPECT_EQ(seq().get_length(), 64 * 7 * 96);
    click(keys(), {25, y_at(60)});
    // Channel 16 is the F in both status bytes, so the on and the off of the key follow the
    // channel and bus just chosen.
    EXPECT_EQ(fake_midi::take_output(),
              (fake_midi::messages{{0x9F, 60, 127, c_drums}, {0x8F, 60, 127, c_drums}}));

    // Opens a second editor on the same pattern without resetting anything, so both the pattern's
    // own settings and the remembered ones must return.
    open();
    for (const setting& s : settings)
        EXPECT_EQ(shown(s.tooltip), s.shown) << "in the next editor";
}

TEST_F(Editor, TheBarsSurviveAChangeOfSignatureAndShorteningDropsEvents)
{
    open("60@0-96 62@700-760 64@1200-1300", 1400);
    // The length of 1400 is rounded up to two bars of 768.
    EXPECT_EQ(seq().get_length(), 1536);
    EXPECT_EQ(shown(c_length), "2");
    add_triggers_to(seq(), "1536-3071");
    editor->set_bpm(3);
    // Two bars of three quarters are 2 * 576 = 1152 ticks, so the note at 1200 is dropped while
    // the one ending at 760 stays.
    EXPECT_EQ(seq().get_length(), 1152);
    // The trigger keeps its place in the song and gets an offset instead: 1536 is one full pattern
    // of 1152 plus 384.
    EXPECT_EQ(triggers_of(seq()), "1536-3071+384") << "it still begins with the pattern";
    EXPECT_EQ(events(), "60@0-96 62@700-760");
    editor->set_bw(2);
    // Three half notes make a bar of 1152, and there are still two bars. Growing again does not
    // bring the dropped note back.
    EXPECT_EQ(seq().get_length(), 2304);

    // One bar of three quarters ends at 576, well before the scroll position set here, and also
    // before the note at 700.
    ticks_bar().set_value(1000);
    editor->set_bw(4);
    editor->set_measures(1);
    EXPECT_EQ(events(), "60@0-96");
    EXPECT_EQ(ticks_bar().get_value(), 0) << "the view comes back to the pattern";
}

TEST_F(Editor, OpensOnAnySignatureWithoutLosingAnything)
{
    struct signature {
        long beats, width, length, rounded;
    };
    // Where the width does not divide 768, the order of rounding matters. For 5/7, five beats of
    // 109 ticks make 545, but 5 * 768 / 7 gives 548. A pattern of 500 gets 545, while one of 547
    // needs 548 to keep its last tick. For 1/33 a bar is 23 ticks, and 768 takes 34 of them, which
    // is 782.
    for (const signature s : {signature{4, 4, 700, 768},
                              {4, 4, 769, 1536},
                              {4, 4, 1536, 1536},
                              {5, 7, 500, 545},
                              {5, 7, 547, 548},
                              {1, 255, 769, 771},
                              {1, 33, 768, 782},
                              {255, 255, 768, 768},
                              {255, 193, 1000, 1014},
                              {255, 1, 768, 195'840}}) {
        SCOPED_TRACE(testing::Message{} << s.beats << '/' << s.width << ", " << s.length);
        // The note ends on the pattern's last tick, so a length rounded down by even one tick
        // would lose its end.
        const std::string last_note = "60@0-" + std::to_string(s.length - 1);
        fresh_pattern(last_note, s.length).set_bpm(s.beats);
        seq().set_bw(s.width);
        open();
        EXPECT_EQ(seq().get_length(), s.rounded);
        EXPECT_EQ(events(), last_note);
        // The smallest and the largest zoom. At 32 ticks per pixel a 1/255 bar of 3 ticks is far
        // narrower than a pixel, and the ruler must still draw its left edge.
        for (const int zoom : {1, 32}) {
            editor->set_zoom(zoom);
            EXPECT_EQ(pixel(ruler(), {0, 12}), c_black);
        }
    }
}

TEST_F(Editor, OpeningIsNotHeard)
{
    // Playing up to tick 10 starts note 60, and the pattern is then queued. Opening may neither
    // end the sounding note nor undo the queuing, even though it works on the pattern's length.
    fresh_pattern("60@0-700").set_playing(true);
    engine->play(10);
    seq().toggle_queued();
    open();
    EXPECT_EQ(heard(), "+60");
    EXPECT_TRUE(seq().get_queued());
}

TEST_F(Editor, OrdinaryNamesOfPatternAndBusCanBeReadInFull)
{
    open("");
    for (const auto& [index, text] :
         {std::pair{0, "Long bass intro"}, {4, "[0] Midi Through Port-0"}}) {
        auto& field = find<Gtk::Entry>(*editor, index);
        field.set_text(text);
        // Puts the cursor at the end. In a field too narrow for the text this would scroll it, so
        // an offset of 0 means that all of it fits.
        field.set_position(-1);
        settle();
        EXPECT_EQ(field.property_scroll_offset(), 0) << text;
    }
    EXPECT_EQ(find<Gtk::Entry>(*editor, 4).get_max_length(), 60);
}

TEST_F(Editor, AnyNameIsShownAndStaysWholeUntilItIsEdited)
{
    // The name is stored as Latin-1, where E9 is an accented e, and has to reach the toolkit as
    // UTF-8. The markup and percent signs must come out as plain text.
    const std::string name = "Caf\xE9 <b>_%s%n and a good deal more";
    fresh_pattern().set_name(name);
    open();
    auto& field = find<name_entry>(*editor);
    EXPECT_EQ(editor->get_title(), "Café <b>_%s%n and a good deal more");
    EXPECT_EQ(field.get_text(), "Café <b>_%s%n and a good d");
    // The field holds just the first 26 characters, so writing it back on closing would cut the
    // name short.
    close(*editor);
    EXPECT_EQ(seq().get_name(), name);

    seq().set_name("ass");
    open();
    // The key goes to the name field without a click. Had the text been selected, the name would
    // become "b"; with the cursor at the end it would be "assb".
    tap("b");
    EXPECT_STREQ(seq().get_name(), "bass") << "nothing is selected, and the cursor is in front";
}

TEST_F(Editor, TheEventMenuMarksWhatThePatternHolds)
{
    // The note has no end, so Note Off must stay unmarked although Note On is marked. Controller
    // 74 sits in a submenu, which marked() searches as well.
    open("60@0- B0:74:1@5 E0:7:7@9");
    Gtk::MenuShell& kinds = event_menu();
    EXPECT_THAT(entries(kinds),
                StartsWith("Note On Velocity|-|Note Off Velocity|AfterTouch|Program "
                           "Change|Channel Pressure|Pitch Wheel|-|Controls 0-15|"));
    EXPECT_THAT(entries(kinds, {"Controls 112-127"}), EndsWith("|127 Poly Operation"));
    EXPECT_EQ(marked(kinds), "Note On Velocity|Pitch Wheel|74 Sound Brightness|");
    kinds.deactivate();

    EXPECT_EQ(shown(event_button()), "[0x90] Note On");
    const std::vector<std::pair<std::vector<std::string>, std::string>> choices{
        {{"Note Off Velocity"}, "[0x80] Note Off"},
        {{"AfterTouch"}, "[0xA0] Aftertouch"},
        {{"Controls 0-15", "7 Volume "}, "[0xB0] Control Change - 7 Volume "},
        {{"Program Change"}, "[0xC0] Program Change"},
        {{"Channel Pressure"}, "[0xD0] Channel Pressure"},
        {{"Pitch Wheel"}, "[0xE0] Pitch Wheel"},
    };
    for (const auto& [path, text] : choices) {
        choose(event_menu(), path);
        EXPECT_EQ(shown(event_button()), text);
    }
}

TEST_F(Editor, InstrumentsNameChannelsAndControllers)
{
    // Channels 1 to 4 get instruments 31, 32 and 64 and none at all, to try both sides of the
    // limits.
    for (auto& bus : global_user_midi_bus_definitions)
        bus.instrument = {31, 32, 64, c_no_instrument};
    for (auto& instrument : global_user_instrument_definitions) {
        instrument.instrument = "Org\xE9l_1";
        instrument.controllers_active[7] = true;
        instrument.controllers[7] = "Sw\xE9ll %s";
    }
    open("");
    EXPECT_THAT(offered(c_channel), StartsWith("1 (Orgél_1)|2|3|4|"));

    // Instruments 31 and 32 supply their own controller name. Instrument 64, a channel without an
    // instrument, and buses 32 and 255 fall back to the standard name. Opening must leave even
    // such a bus number in the pattern as it was.
    for (const auto& [bus, channel, label] : {std::tuple{0, 0, "Swéll %s"},
                                              {31, 1, "Swéll %s"},
                                              {0, 2, "7 Volume "},
                                              {0, 3, "7 Volume "},
                                              {32, 0, "7 Volume "},
                                              {255, 0, "7 Volume "}}) {
        seq().set_midi_bus(bus);
        seq().set_midi_channel(channel);
        open();
        choose(event_menu(), {"Controls 0-15", label});
        EXPECT_EQ(shown(event_button()), std::string{"[0xB0] Control Change - "} + label);
        EXPECT_EQ(seq().get_midi_bus(), bus);
    }
    EXPECT_THAT(offered(c_channel), StartsWith("1|2|"));
}

TEST_F(Editor, TheBackgroundMenuListsPatternsByScreenSet)
{
    // Slot 33 is in the second screen set, [1], as a set has 32 slots. Labels show 13 characters
    // of a name, so this one ends after "the" and a blank.
    pattern(33).set_name("Fl\xFBte in the distance");
    open("");
    EXPECT_EQ(offered(c_background), "Off|-|[0]|[1]");
    choose(menu(c_background), {"[1]", "[33] Flûte in the "});
    open();
    EXPECT_EQ(shown(c_background), "[33] Flûte in the ");

    // With the slot empty the display falls back to Off, but the choice itself is kept and takes
    // effect again once a pattern is there.
    engine->delete_sequence(33);
    open();
    EXPECT_EQ(shown(c_background), "Off");
    pattern(33);
    open();
    EXPECT_EQ(shown(c_background), "[33] Untitled") << "the empty slot was remembered";
    choose(menu(c_background), {"Off"});
    EXPECT_EQ(shown(c_background), "Off");
}

TEST_F(Editor, TheToolsMenuFollowsKindAndScale)
{
    open("");
    EXPECT_EQ(offered("Tools."), "Select|Modify Time|Modify Pitch");
    EXPECT_EQ(offered("Tools.", {"Modify Pitch"}), "Transpose Selected");
    const std::string semitones = offered("Tools.", {"Modify Pitch", "Transpose Selected"});
    EXPECT_THAT(semitones, StartsWith("+12 [P8]|+11 [M7]|"));
    // There is no entry for 0 between the steps up and down.
    EXPECT_THAT(semitones, HasSubstr("|+1 [m2]|-1 [m2]|"));
    EXPECT_THAT(semitones, EndsWith("|-12 [P8]"));
    // For a kind that belongs to notes, the Select menu has no entries for events. The harmonic
    // submenu likewise appears only once a scale is set.
    editor->set_data_type({c_note_off});
    EXPECT_EQ(offered("Tools.", {"Select"}), "All Notes|Inverse Notes");

    editor->set_data_type({c_pitch_wheel});
    editor->set_scale(c_scale_minor);
    EXPECT_EQ(offered("Tools.", {"Select"}), "All Notes|Inverse Notes|-|All Events|Inverse Events");
    // Intervals are counted with their first note, so +3 is a third, two steps up the scale, and
    // there is no entry for 1.
    EXPECT_EQ(offered("Tools.", {"Modify Pitch", "Harmonic Transpose Selected"}),
              "+8 [VIII]|+7 [VII]|+6 [VI]|+5 [V]|+4 [IV]|+3 [III]|+2 [II]|"
              "-2 [II]|-3 [III]|-4 [IV]|-5 [V]|-6 [VI]|-7 [VII]|-8 [VIII]");
}

TEST_F(Editor, AMenuIsReleasedWhenReplacedAndWithItsWindow)
{
    // The weak pointer is set to null when the menu is destroyed. It is registered by address, so
    // the variable is taken by reference and has to outlive the menu.
    const auto watch = [this](gpointer& showing) {
        showing = event_menu().gobj();
        g_object_add_weak_pointer(G_OBJECT(showing), &showing);
    };
    gpointer first = nullptr;
    gpointer second = nullptr;
    open("");
    watch(first);
    // Closing the first menu does not have to free it; opening the second one does.
    open_menu().deactivate();
    watch(second);
    EXPECT_EQ(first, nullptr);
    editor.reset();
    EXPECT_EQ(second, nullptr);
}

TEST_F(Lifetime, TheTogglesPlayRecordAndPassThru)
{
    // Opened through the slot menu, which creates the pattern, so the sequence is fetched only
    // afterwards.
    Gtk::Window& editor = edit(0, "New");
    sequence& take = *engine->get_sequence(0);
    click(with_tooltip(editor, c_play));
    EXPECT_TRUE(take.get_playing());

    click(with_tooltip(editor, c_record));
    engine->start(false);
    pass();
    receive(c_control_change, 1, 2);
    // Only the beginning is compared, because the tick depends on how far playback has come. Thru
    // is still off, so the event is recorded but not heard.
    EXPECT_THAT(events_of(take), StartsWith("B0:1:2@"));
    EXPECT_EQ(heard(), "");

    const std::string recorded = events_of(take);
    click(with_tooltip(editor, c_record));
    // Switching recording off leaves the pattern as the input's target. Thru then passes events on
    // without adding them to the pattern.
    EXPECT_EQ(engine->get_master_midi_bus()->get_sequence_input(), &take);
    click(with_tooltip(editor, c_thru));
    receive(c_control_change, 3, 4);
    EXPECT_EQ(heard(), "B0:3:4");
    EXPECT_EQ(events_of(take), recorded);
}

TEST_F(Lifetime, ClosingAnyEditorEndsTheInputAndReopeningResumesThru)
{
    Gtk::Window& first = edit(0, "New");
    click(with_tooltip(first, c_thru));
    click(with_tooltip(first, c_record));
    // There is one input for all editors, so closing the second ends it for the first as well,
    // whose toggles are still on.
    close(edit(1, "New"));
    receive(c_control_change, 1, 2);
    EXPECT_EQ(heard(), "");

    close(first);
    Gtk::Window& again = edit(0);
    // Thru is restored from the pattern when its editor opens, and the input starts again without
    // a click. Recording is not restored, so the event is heard but not stored.
    EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton&>(with_tooltip(again, c_thru)).get_active());
    receive(c_control_change, 3, 4);
    EXPECT_EQ(heard(), "B0:3:4");
    EXPECT_EQ(events_of(*engine->get_sequence(0)), "") << "recording has ended with the window";
}

TEST_F(Lifetime, EditingAgainRaisesTheOpenEditor)
{
    pattern(0, "*72@0-46");
    Gtk::Window& first = edit(0);
    // Both windows now lie at the same place, with the empty pattern's editor on top.
    present(edit(1, "New"), {0, 0});
    auto& roll = find<seqroll>(first);
    // The view opens at row 55, which is note 127 - 55 = 72, so this pixel belongs to the selected
    // note when the first editor is in front. White comes from the empty roll covering it.
    EXPECT_EQ(pixel(roll, {3, 3}), c_white);
    choose_on(0, "Edit");
    await_timers();
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(pixel(roll, {3, 3}), c_orange);
}

TEST_F(Lifetime, ClosingLeavesNothingBehind)
{
    Gtk::Window& editor = edit(0, "New");
    hold_notes(editor);
    close(editor);
    expect_nothing_left();
}

TEST_F(Lifetime, AnEditorOutlivesItsSlot)
{
    pattern(0, "60@0-46");
    Gtk::Window& editor = edit(0);
    // Takes the pattern out of its slot while its editor is open. The timers then run, a click
    // paints and notes are held, all on a pattern that the engine no longer lists.
    engine->clear_all();
    await_timers();
    click(find<seqroll>(editor), {100, 20});
    hold_notes(editor);
    close(editor);
    expect_nothing_left();
}

TEST_F(Lifetime, AnEditorLeavesItsSlotsNextPatternAlone)
{
    Gtk::Window& old_editor = edit(0, "New");
    engine->clear_all();
    sequence& next = pattern(0, "60@0-46");
    Gtk::Window& editor = edit(0);
    // Slot 0 now has a new pattern, and the old editor must paint into its own one, not into
    // whatever the slot holds.
    click(find<seqroll>(old_editor), {100, 20});
    close(old_editor);
    EXPECT_EQ(events_of(next), "60@0-46");
    // Closing the old editor must not clear the mark that the slot is being edited, since that now
    // belongs to the second editor.
    EXPECT_TRUE(engine->is_sequence_in_edit(0));
    close(editor);
    expect_nothing_left();
}

TEST_F(Lifetime, QuittingClosesEveryEditor)
{
    // One editor loses its pattern to clear_all() and the other holds sounding notes, so
    // destroying the view has to close both sorts.
    edit(1, "New");
    engine->clear_all();
    hold_notes(edit(0, "New"));
    view.reset();
    expect_nothing_left();
}
