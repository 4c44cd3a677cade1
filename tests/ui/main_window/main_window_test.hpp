#pragma once

#include "base/globals.hpp"
#include "support/ui_rig.hpp"
#include "ui/main_window/mainwnd.hpp"

#include <gmock/gmock.h>
#include <gtkmm/menubar.h>

/// The main window as it opens, with the keyboard.
struct main_window_test : ui_rig, testing::Test {
    main_window_test() { present(window); }

    /// A point of a slot's picture, by default its middle.
    static point in_slot(int slot, point at = {45, 30})
    {
        return {slot / 4 % 8 * 92 + at.x, slot % 4 * 62 + at.y};
    }

    /// The slots of which `holds` is true, as in "0 5 101".
    std::string slots_where(const std::function<bool(const sequence&)>& holds) const
    {
        std::string list;
        for (int slot = 0; slot < c_slots; ++slot) {
            if (engine->is_active(slot) && holds(*engine->get_sequence(slot)))
                list += (list.empty() ? "" : " ") + std::to_string(slot);
        }
        return list;
    }
    std::string filled() const
    {
        return slots_where([](const sequence&) { return true; });
    }
    std::string playing() const { return slots_where(&sequence::get_playing); }
    std::string events_in(int slot) const
    {
        return engine->is_active(slot) ? events_of(*engine->get_sequence(slot)) : "empty";
    }

    /// How the grid shows a slot at this moment.
    std::string look_of(int slot)
    {
        const unsigned field = pixel(grid, in_slot(slot, {2, 2}));
        return field == c_black ? "on" : field == c_white ? "off" : "empty";
    }

    void choose_for(int slot, const std::vector<std::string>& path)
    {
        click(grid, in_slot(slot), c_right_button);
        choose(open_menu(), path);
    }

    /// The one window that is open beside the main one.
    Gtk::Window& other_window()
    {
        std::vector<Gtk::Window*> others = windows();
        std::erase(others, &window);
        EXPECT_EQ(others.size(), 1U);
        return *others.at(0);
    }

    mainwnd window{*engine};
    mainwid& grid = find<mainwid>(window);
    Gtk::MenuBar& menu_bar = find<Gtk::MenuBar>(window);
    Gtk::SpinButton& tempo = find<Gtk::SpinButton>(window, 0);
    Gtk::SpinButton& screen_set = find<Gtk::SpinButton>(window, 1);
    name_entry& set_name = find<name_entry>(window);
};
