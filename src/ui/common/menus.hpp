#pragma once

#include <functional>
#include <gtkmm/menu.h>
#include <memory>
#include <span>
#include <string>

/// Appends entries to a menu. Labels are any bytes and are shown as they are, without mnemonics.
class menu_builder {
public:
    explicit menu_builder(Gtk::MenuShell& menu) : m_menu(menu) {}

    void item(const std::string& label, const std::function<void()>& action);
    void item(const std::string& label, Gtk::Widget& image, const std::function<void()>& action);
    /// One entry for each value, labelled with `format`.
    void numbers(const char* format, std::span<const int> values,
                 const std::function<void(int)>& choose);
    void separator();
    menu_builder submenu(const std::string& label);

private:
    void append(Gtk::MenuItem* entry);

    Gtk::MenuShell& m_menu;
};

/// A window's popup menu. It is built anew each time, so it always tells the present state.
class popup {
public:
    /// Releases the previous menu, has `fill` build another and shows it at the pointer.
    void show(const std::function<void(menu_builder)>& fill);

private:
    std::unique_ptr<Gtk::Menu> m_menu;
};
