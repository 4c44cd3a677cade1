#pragma once

#include "support/desktop.hpp"
#include "support/rig.hpp"
#include "ui/common/input.hpp"

#include <gdkmm/cursor.h>
#include <gtkmm/container.h>
#include <gtkmm/menushell.h>
#include <gtkmm/window.h>
#include <stdexcept>

// Colours as pixel() answers them.
constexpr unsigned c_black = 0x000000;
constexpr unsigned c_white = 0xFFFFFF;
constexpr unsigned c_grey = 0xBEBEBE;
constexpr unsigned c_dark_grey = 0x7F7F7F;
constexpr unsigned c_light_grey = 0xD3D3D3;
constexpr unsigned c_orange = 0xFFA500;

/// A rig with the toolkit running on a private X server. Input goes through the server, as a
/// musician's does, and is handled when each call returns. Any toolkit warning ends the process,
/// and so does a window that outlives the rig. Points are relative to the widget given.
struct ui_rig : rig {
    ui_rig();
    ~ui_rig();

    static desktop& screen();
    /// Handles events and paints until nothing is left to do.
    static void settle();
    /// Also lets every window's timer fire.
    static void await_timers();
    /// Shows a window with its corner at `at`, and gives it the keyboard.
    static void present(Gtk::Window& window, point at = {100, 100});

    static void move(Gtk::Widget& widget, point at);
    static void press(Gtk::Widget& widget, point at, unsigned button = c_left_button);
    static void release(Gtk::Widget& widget, point at, unsigned button = c_left_button);
    /// Never counts as the second half of a double click.
    static void click(Gtk::Widget& widget, point at, unsigned button = c_left_button);
    /// In the widget's middle.
    static void click(Gtk::Widget& widget);
    static void double_click(Gtk::Widget& widget, point at, unsigned button = c_left_button);
    static void drag(Gtk::Widget& widget, point from, point to, unsigned button = c_left_button);
    /// Upward for positive turns.
    static void wheel(Gtk::Widget& widget, point at, int turns);

    // Keys go by their X names. tap() takes several, and chords: "Control_L+c Delete".
    static void key_down(const std::string& name);
    static void key_up(const std::string& name);
    static void tap(const std::string& keys);

    /// Asks a window to close, as a window manager does.
    static void close(Gtk::Window& window);

    /// The colour on the screen, as 0xRRGGBB.
    static unsigned pixel(Gtk::Widget& widget, point at);
    /// An area of the screen, a line of text for each row: '#' is black, ' ' white, '.' grey,
    /// ':' light grey, '=' dark grey, 'o' orange and '?' any other colour.
    static std::vector<std::string> picture(Gtk::Widget& widget, rect area);
    /// Whether the screen shows `text` in the bitmap font, with its corner at `at`. A lower
    /// `height` leaves out the bottom rows, where something else covers them.
    static bool shows_text(Gtk::Widget& widget, point at, const std::string& text,
                           font::Color ink = font::Color::black_on_white, int height = 10);
    static Gdk::CursorType pointer_shape(Gtk::Widget& widget);

    /// The visible windows, without menus and tooltips.
    static std::vector<Gtk::Window*> windows();
    /// The popup menu that is showing.
    static Gtk::MenuShell& open_menu();
    /// A menu's labels, joined by "|"; a separator is "-". `path` leads into submenus.
    static std::string entries(Gtk::MenuShell& menu, const std::vector<std::string>& path = {});
    static Gtk::MenuItem& entry(Gtk::MenuShell& menu, const std::vector<std::string>& path);
    /// Closes the menu and activates the entry.
    static void choose(Gtk::MenuShell& menu, const std::vector<std::string>& path);

    /// The widgets of a type inside `root`, in packing order.
    template <typename Widget>
    static std::vector<Widget*> all(Gtk::Widget& root)
    {
        std::vector<Widget*> found;
        if (auto* match = dynamic_cast<Widget*>(&root))
            found.push_back(match);
        if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
            for (Gtk::Widget* child : container->get_children()) {
                const std::vector<Widget*> inside = all<Widget>(*child);
                found.insert(found.end(), inside.begin(), inside.end());
            }
        }
        return found;
    }

    template <typename Widget>
    static Widget& find(Gtk::Widget& root, std::size_t index = 0)
    {
        return *all<Widget>(root).at(index);
    }

    static Gtk::Widget& with_tooltip(Gtk::Widget& root, const std::string& tooltip);
};
