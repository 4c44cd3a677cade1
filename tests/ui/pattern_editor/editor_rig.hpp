#pragma once

#include "support/ui_rig.hpp"
#include "ui/pattern_editor/seqedit.hpp"

#include <gtest/gtest.h>
#include <gtkmm/scrollbar.h>

/// A pattern editor on the pattern in slot 0.
struct editor_rig : ui_rig, testing::Test {
    static constexpr int c_default_zoom = 2;

    /// Editors remember their settings, and the next test may run in the same process.
    ~editor_rig() override
    {
        editor.reset();
        seqedit last{pattern(c_slots - 1), *engine, {}};
        last.set_zoom(c_default_zoom);
        last.set_snap(48);
        last.set_note_length(48);
        last.set_key(0);
        last.set_scale(c_scale_off);
        last.set_background_sequence(-1);
    }

    /// Closes the editor, if one is open, and replaces its pattern.
    sequence& fresh_pattern(const std::string& events = "", long length = c_ticks_per_whole)
    {
        editor.reset();
        engine->delete_sequence(0);
        return pattern(0, events, length);
    }

    void open()
    {
        editor.reset();
        editor = std::make_unique<seqedit>(seq(), *engine, [this](seqedit&) { editor.reset(); });
        present(*editor, {100, 0});
    }

    void open(const std::string& events, long length = c_ticks_per_whole)
    {
        fresh_pattern(events, length);
        open();
    }

    sequence& seq() const { return *engine->get_sequence(0); }
    std::string events() const { return events_of(seq()); }

    seqroll& roll() const { return find<seqroll>(*editor); }
    seqkeys& keys() const { return find<seqkeys>(*editor); }
    seqtime& ruler() const { return find<seqtime>(*editor); }
    seqevent& strip() const { return find<seqevent>(*editor); }
    seqdata& lane() const { return find<seqdata>(*editor); }
    Gtk::Range& ticks_bar() const { return find<Gtk::HScrollbar>(*editor); }
    Gtk::Range& rows_bar() const { return find<Gtk::VScrollbar>(*editor); }

    long x_at(long tick) const
    {
        return (tick - position_of(*ticks_bar().get_adjustment())) / ticks_per_pixel;
    }
    /// The top line of a note's row.
    long y_at(int note) const
    {
        return 8 * (127 - note - position_of(*rows_bar().get_adjustment()));
    }
    point at(long tick, int note) const { return {x_at(tick), y_at(note) + 4}; }

    /// The toolkit reports the step into a view as a crossing only, so this takes a second one.
    static void hover(Gtk::Widget& view, point at)
    {
        move(view, {at.x + 1, at.y});
        move(view, at);
    }

    Gtk::MenuShell& menu(Gtk::Widget& button) const
    {
        move(ruler(), {0, 0});  // A button only answers a pointer that it has seen arrive.
        click(button);
        return open_menu();
    }

    Gtk::MenuShell& menu(const std::string& tooltip) const
    {
        return menu(with_tooltip(*editor, tooltip));
    }

    /// Makes all 128 rows show, and some room under them.
    void make_tall() const
    {
        editor->resize(700, 1400);
        editor->move(100, -100);
        settle();
        await_timers();
    }

    std::unique_ptr<seqedit> editor;
    /// What x_at() takes the editor's zoom to be.
    int ticks_per_pixel = c_default_zoom;
};
