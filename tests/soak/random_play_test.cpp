// Random clicks, drags and keys over all the windows while both MIDI threads are busy.
// ZINDO_SOAK_SEED chooses another run, and ZINDO_SOAK_SECONDS makes it last that long.

#include "base/text.hpp"
#include "base/timing.hpp"
#include "files/midifile.hpp"
#include "support/ui_rig.hpp"
#include "ui/main_window/mainwnd.hpp"

#include <gtest/gtest.h>
#include <gtkmm/fileselection.h>
#include <gtkmm/menubar.h>
#include <gtkmm/scrollbar.h>
#include <random>

namespace {

constexpr int c_rounds = 6;
constexpr int c_steps_per_round = 200;
// Above this number, step closes the window it picked instead of using it, unless that is the main
// window.
constexpr std::size_t c_max_windows = 5;

long setting(const char* name, long preset)
{
    const char* value = std::getenv(name);
    // The preset stands in for a missing variable only; text that is not a number gives 0.
    return value != nullptr ? std::atol(value) : preset;
}

struct Soak : ui_rig, testing::Test {
    Soak()
    {
        for (int slot = 0; slot < 12; ++slot) {
            sequence& added = pattern(slot, "60@0-90 64@96-400 67@96-700 B0:7:90@48 55@600-");
            add_triggers_to(added, "0-1535 2304-3071+96");
            added.set_midi_bus(slot % 3);
            added.set_playing(slot % 2 == 0);
        }
        // Control n listens to controller n, so the first data byte that receive_something draws
        // decides which control is hit.
        for (int index = 0; index < c_midi_controls; ++index)
            *engine->get_midi_control_on(index) = {true, true, c_control_change, index, 64, 127};
        engine->get_master_midi_bus()->set_clock(0, clock_e::pos);
        engine->set_bpm(400);
        // Written before the threads start, so that the dialogs have a song to open from the first
        // step on.
        midifile{"first.zdo"}.write(engine.get());

        // Messages may be sent from the output thread as well as from this one, which is why the
        // counter is atomic.
        fake_midi::set_sink([this](const fake_midi::message&) { ++messages_sent; });
        engine->launch_input_thread();
        engine->launch_output_thread();
        window.emplace(*engine);
        present(*window);
        // A dialog that runs its own loop would hold up the step that opened it, so the answer has
        // to come from a timer.
        dialog_timer.start(10, [this] { answer_dialogs(); });
    }

    // Both ends are included, and low must not be above high.
    long between(long low, long high) { return std::uniform_int_distribution{low, high}(dice); }
    bool one_in(long chances) { return between(1, chances) == 1; }
    auto any_of(const auto& choices)
    {
        // The choices must not be empty, since the range would then be 0 to -1.
        return std::data(choices)[between(0, std::ssize(choices) - 1)];
    }

    /// Most of the music lies in the top left corner.
    point somewhere_in(Gtk::Widget& widget, long margin = 0)
    {
        // Half the points come from the whole widget and half from the first quarter of each side.
        // For a width of 400 that is 0 to 399 or 0 to 99; a margin widens the range at both ends.
        const long share = one_in(2) ? 1 : 4;
        return {between(-margin, (widget.get_width() - 1) / share + margin),
                between(-margin, (widget.get_height() - 1) / share + margin)};
    }

    void answer_dialogs()
    {
        // A file selection is a dialog too, so it gets its name first and then its response, which
        // may make a handler read that name. The directory "missing" is there to make opening and
        // saving fail.
        for (Gtk::Window* shown : windows()) {
            if (auto* files = dynamic_cast<Gtk::FileSelection*>(shown))
                files->set_filename(any_of(std::array{"first.zdo", "second.zdo", "missing/x"}));
            if (auto* dialog = dynamic_cast<Gtk::Dialog*>(shown)) {
                dialog->response(one_in(4) ? Gtk::RESPONSE_CANCEL : Gtk::RESPONSE_OK);
                dialog->hide();
            }
        }
    }

    void receive_something()
    {
        // One message in eight is a transport, position or sysex byte; the rest are channel
        // messages and clocks. Repeating 0xFB makes it twice as likely as its neighbours.
        const int status = one_in(8) ? any_of(std::array{0xFA, 0xFB, 0xFB, 0xFC, 0xF2, 0xF0})
                                     : any_of(std::array{0x90, 0x80, 0xB0, 0xC0, 0xE0, 0xF8});
        // The screen-set controls would mostly lead to empty sets.
        const auto d1 = static_cast<int>(one_in(20) ? between(32, 70) : between(0, 33));
        fake_midi::receive(c_keyboard, status, d1, status == 0xF2 ? 0 : int(between(0, 127)));
        fake_midi::receive(c_keyboard, 0xF8);
    }

    /// Chooses an entry of any menu that is showing.
    void answer_menu()
    {
        // An open menu holds the grab, so it is found here whoever opened it. The cast also gives
        // null when nothing holds the grab.
        auto* menu = dynamic_cast<Gtk::MenuShell*>(Gtk::Widget::get_current_modal_grab());
        if (menu == nullptr)
            return;
        Gtk::MenuItem* entry = any_of(all<Gtk::MenuItem>(*menu));
        while (entry->has_submenu())
            entry = any_of(all<Gtk::MenuItem>(*entry->get_submenu()));
        // The menu lets go of its grab before the entry acts, because the entry may open a dialog
        // that needs the input.
        menu->deactivate();
        entry->activate();
        settle();
    }

    void gesture(Gtk::Widget& target)
    {
        // Repeated values are weights: left is drawn three times in six, right twice and middle
        // once.
        const unsigned button = any_of(std::array{1U, 1U, 1U, 2U, 3U, 3U});
        for (const char* modifier : {"Control_L", "Shift_L", "Alt_L", "Control_R"}) {
            if (one_in(6))
                key_down(modifier);
        }
        point at = somewhere_in(target);
        press(target, at, button);
        for (long moves = one_in(2) ? 0 : between(1, 4); moves > 0; --moves) {
            // One move in five may go up to 300 pixels outside the widget. The point is kept in
            // at, so that the button is released where the pointer really is.
            move(target, at = somewhere_in(target, one_in(5) ? 300 : 0));
            if (one_in(10))
                press_some_key();
        }
        // A second button, while the first keeps the pointer with this widget.
        if (one_in(10) && button == c_left_button)
            click(target, at, any_of(std::array{2U, 3U}));
        release(target, at, button);
        // Lets go of the modifiers too, which would otherwise change the meaning of the next step.
        screen().release_all();
        settle();
    }

    void press_some_key()
    {
        tap(any_of(std::array{"space", "Delete", "Control_L+x", "Control_L+c", "Control_L+v",
                              "Control_L+v", "Control_L+z", "1", "q", "a", "2", "w", "apostrophe",
                              "bracketleft bracketright"}));
    }

    void use(Gtk::Window& front)
    {
        // Out of 100 steps, about 55 are gestures, 20 button clicks, 13 keys and 6 wheel turns.
        // The last 6 go to the menus and grid of the main window, or in other windows to
        // scrolling, resizing and closing.
        const long action = between(1, 100);
        if (action <= 55) {
            gesture(*any_of(all<canvas>(front)));
        } else if (action <= 75) {
            click(*any_of(all<Gtk::Button>(front)));
        } else if (action <= 88) {
            press_some_key();
        } else if (action <= 94) {
            Gtk::Widget& target = *any_of(all<canvas>(front));
            wheel(target, somewhere_in(target), static_cast<int>(between(-3, 3)));
        } else if (&front == &*window) {
            use_main_window();
        } else if (action <= 97) {
            Gtk::Adjustment& scroll = *any_of(all<Gtk::Scrollbar>(front))->get_adjustment();
            const auto end = static_cast<long>(scroll.get_upper() - scroll.get_page_size());
            // The end is negative where the page is larger than the contents, and between needs a
            // range that is not reversed.
            scroll.set_value(one_in(2) ? 0.0 : static_cast<double>(between(0, std::max(end, 0L))));
        } else if (action <= 99) {
            front.resize(static_cast<int>(between(700, 1400)),
                         static_cast<int>(between(400, 1050)));
        } else {
            close(front);
        }
    }

    void use_main_window()
    {
        // The fixture's patterns lie in the first set, and a received control may have moved to
        // another.
        engine->set_screenset(0);
        if (one_in(3)) {
            choose(find<Gtk::MenuBar>(*window),
                   {"File", any_of(std::array{"New", "Open...", "Open...", "Open...", "Import...",
                                              "Save As...", "Options..."})});
            answer_dialogs();
        } else {
            auto& grid = find<mainwid>(*window);
            const point slot{between(0, 3) * (c_slot_width + c_slot_gap),
                             between(0, 3) * (c_slot_height + c_slot_gap)};
            click(grid, slot, c_right_button);
            choose(open_menu(), {all<Gtk::MenuItem>(open_menu()).front()->get_label()});
        }
    }

    void step()
    {
        std::vector<Gtk::Window*> shown = windows();
        Gtk::Window& front = *any_of(shown);
        front.raise();
        present(front);
        receive_something();
        if (shown.size() > c_max_windows && &front != &*window)
            close(front);
        else
            use(front);
        // A menu left open would keep the grab and swallow the input of the next step.
        answer_menu();
        // Keys and received messages can stop playback; without a restart, the remaining steps
        // would run without the output being busy.
        if (!engine->is_running() && one_in(5))
            engine->start(one_in(2));
    }

    // The waiting input has to be used up before the stop, or a start message still in the queue
    // could set the notes going again. A failed ASSERT leaves just this function; the test's loop
    // ends through HasFailure.
    void expect_silence_after_stop()
    {
        // Once this message has been read, those before it have been handled.
        fake_midi::receive(c_keyboard, 0xFE);
        ASSERT_TRUE(eventually([&] { return !engine->get_master_midi_bus()->is_more_input(); }));
        engine->stop();
        EXPECT_EQ(fake_midi::sounding_notes(), 0);
    }

    /// The slots with their triggers and numbers of events.
    std::string song_outline()
    {
        std::string outline;
        for (int slot = 0; slot < c_slots; ++slot) {
            if (sequence* p = engine->get_sequence(slot)) {
                // Selection must not make the outlines from before and after a reload differ.
                p->unselect_triggers();
                // The draw marker belongs to the pattern itself, so the walk over its events needs
                // the lock to itself.
                const std::lock_guard guard{*p};
                long events = 0;
                for (p->reset_draw_marker(); p->get_next_event() != nullptr;)
                    ++events;
                outline += formatted("%d: %ld, %ld, %s\n", slot, p->get_length(), events,
                                     triggers_of(*p).c_str());
            }
        }
        return outline;
    }

    // The same seed gives the same series of draws, but the timing of the threads still varies
    // between runs.
    std::mt19937 dice{static_cast<unsigned>(setting("ZINDO_SOAK_SEED", 1))};
    std::atomic<long> messages_sent = 0;
    // Optional, so that it can be made after the patterns and destroyed before the engine it
    // refers to.
    std::optional<mainwnd> window;
    // Declared last and so destroyed first, since its callback uses the other members.
    periodic_timer dialog_timer;
};

TEST_F(Soak, RandomPlayLeavesNoNoteSoundingAndTheSongWhole)
{
    // Without the variable the deadline has passed at once, and the number of rounds alone
    // decides.
    const long deadline = clock_ms() + 1000 * setting("ZINDO_SOAK_SECONDS", 0);
    int round = 0;
    for (; (round < c_rounds || clock_ms() < deadline) && !HasFailure(); ++round) {
        for (int i = 0; i < c_steps_per_round; ++i)
            step();
        expect_silence_after_stop();

        // Saving and reading back must give the same outline. The import further down comes after
        // the comparison, so it changes the song for the next round only.
        const std::string before = song_outline();
        ASSERT_TRUE(midifile{"second.zdo"}.write(engine.get()));
        ASSERT_TRUE(midifile{"second.zdo"}.replace_song(engine.get()));
        EXPECT_EQ(song_outline(), before);
        if (one_in(3))
            midifile{"first.zdo"}.parse(engine.get(), 0);
    }
    std::printf("%d steps, %ld messages sent\n", round * c_steps_per_round, messages_sent.load());
    EXPECT_GT(messages_sent, 0);

    // The window holds a reference to the engine and must go first. The last check then covers
    // notes that were still on at shutdown.
    window.reset();
    engine.reset();
    EXPECT_EQ(fake_midi::sounding_notes(), 0);
}

}  // namespace
