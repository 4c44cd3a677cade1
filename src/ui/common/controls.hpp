#pragma once

#include "ui/common/menus.hpp"

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/table.h>
#include <gtkmm/togglebutton.h>
#include <initializer_list>

/// A new widget that will belong to the container it is put into.
template <typename Widget, typename... Arguments>
Widget& managed(Arguments&&... arguments)
{
    return *Gtk::manage(new Widget(std::forward<Arguments>(arguments)...));
}

using xpm_data = const char* const*;

// These make managed widgets. A null tooltip means none.
Gtk::Image& icon(xpm_data picture);
Gtk::Button& icon_button(xpm_data picture, const char* tooltip,
                         const std::function<void()>& action);
/// Starts in the state given, which is no change.
Gtk::ToggleButton& icon_toggle(xpm_data picture, const char* tooltip, bool active,
                               const std::function<void(bool)>& changed);
/// A spin button that only its arrows change.
Gtk::SpinButton& stepper(Gtk::Adjustment& adjustment, bool wraps);

/// A widget and how it is packed into a box.
struct packed {
    // Not explicit, so that a row's list can name plain widgets.
    packed(Gtk::Widget& child, Gtk::PackOptions how = Gtk::PACK_SHRINK, unsigned gap = 0)
        : widget(child), options(how), padding(gap)
    {
    }

    Gtk::Widget& widget;
    Gtk::PackOptions options;
    unsigned padding;
};

/// Takes the room that is left over.
packed stretched(Gtk::Widget& widget);
/// Keeps a little distance from its neighbours.
packed padded(Gtk::Widget& widget);
packed padded_label(const char* text);
packed separator();

/// A managed row with some widgets at its left and some at its right, both given left to right.
Gtk::HBox& row(int spacing, std::initializer_list<packed> left,
               std::initializer_list<packed> right = {});
Gtk::VBox& stack(int spacing, std::initializer_list<packed> widgets);

/// A widget and its place in a table.
struct table_cell {
    Gtk::Widget& widget;
    unsigned column;
    unsigned row;
    Gtk::AttachOptions horizontal;
    Gtk::AttachOptions vertical;
    unsigned x_padding = 0;
    unsigned y_padding = 0;
    unsigned columns = 1;
};

Gtk::Table& table(std::initializer_list<table_cell> cells);

/// Shows a setting that a menu changes.
class readout : public Gtk::Entry {
public:
    explicit readout(int width_chars = -1);
    void show_text(const std::string& bytes);
};

/// Edits a name. The stored bytes stay as they are until the musician types.
class name_entry : public Gtk::Entry {
public:
    explicit name_entry(std::function<void(const std::string&)> edited);
    void show_name(const std::string& bytes);

private:
    void on_changed() override;

    std::function<void(const std::string&)> m_edited;
    bool m_showing = false;
};

/// The two buttons and readouts with which both editors choose a time signature.
class signature_controls : public Gtk::HBox {
public:
    signature_controls(std::function<void(int)> choose_beats,
                       std::function<void(int)> choose_width);
    void show_signature(long beats, long width);

private:
    readout m_beats{2};
    readout m_width{2};
    popup m_menu;
};

/// Calls an action periodically from start() until this is destroyed.
class periodic_timer {
public:
    periodic_timer() = default;
    periodic_timer(const periodic_timer&) = delete;
    periodic_timer& operator=(const periodic_timer&) = delete;
    ~periodic_timer() { m_connection.disconnect(); }

    void start(unsigned period_ms, const std::function<void()>& action);

private:
    sigc::connection m_connection;
};
