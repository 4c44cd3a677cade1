/*
 * Fills menus through a light builder that refers to a menu, and shows popup menus. Entries and
 * submenus are managed by their parents, so releasing the top menu in popup::show() releases them
 * all.
 */
#include "ui/common/menus.hpp"

#include "base/text.hpp"
#include "ui/common/labels.hpp"

#include <gtkmm/imagemenuitem.h>
#include <gtkmm/separatormenuitem.h>

void menu_builder::append(Gtk::MenuItem* entry)
{
    m_menu.append(*Gtk::manage(entry));
    entry->show_all();
}

void menu_builder::item(const std::string& label, const std::function<void()>& action)
{
    auto* entry = new Gtk::MenuItem{display_text(label)};
    entry->signal_activate().connect(action);
    append(entry);
}

void menu_builder::item(const std::string& label, Gtk::Widget& image,
                        const std::function<void()>& action)
{
    auto* entry = new Gtk::ImageMenuItem{image, display_text(label)};
    entry->set_always_show_image();  // It carries information, whatever the theme thinks of icons.
    entry->signal_activate().connect(action);
    append(entry);
}

void menu_builder::numbers(const char* format, std::span<const int> values,
                           const std::function<void(int)>& choose)
{
    // Copies `choose` into each handler, since the caller's function may be gone when the user
    // picks an entry.
    for (const int value : values)
        item(formatted(format, value), [=] { choose(value); });
}

void menu_builder::separator()
{
    append(new Gtk::SeparatorMenuItem);
}

menu_builder menu_builder::submenu(const std::string& label)
{
    auto* entry = new Gtk::MenuItem{display_text(label)};
    auto* menu = Gtk::manage(new Gtk::Menu);
    entry->set_submenu(*menu);
    append(entry);
    // The submenu is attached while still empty; the caller fills it through this builder.
    return menu_builder{*menu};
}

void popup::show(const std::function<void(menu_builder)>& fill)
{
    // Held in a member because popup() returns at once, while the menu is still open.
    m_menu = std::make_unique<Gtk::Menu>();
    fill(menu_builder{*m_menu});
    m_menu->popup(0, 0);
}
