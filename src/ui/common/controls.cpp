/*
 * Builds the small widgets from which the editors' toolbars and forms are put together. The free
 * functions create managed widgets and wrap them as `packed` values, which row() and stack() then
 * put into boxes, so ownership passes to the container. The classes below add behaviour: text goes
 * in as raw bytes and is made valid by display_text(), while choices and edits come back through
 * callbacks given at construction.
 */
#include "ui/common/controls.hpp"

#include "ui/common/icons.hpp"
#include "ui/common/labels.hpp"

#include <array>
#include <glibmm/main.h>
#include <gtkmm/separator.h>
#include <utility>

namespace {

constexpr unsigned c_padding = 4;
// The menus keep only a span over these two arrays, which stays valid because they have static
// storage.
constexpr std::array c_beats_per_bar{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr std::array c_beat_widths{1, 2, 4, 8, 16};

template <typename Button>
Button& pictured_button(xpm_data picture, const char* tooltip)
{
    auto& button = managed<Button>();
    button.add(icon(picture));
    if (tooltip != nullptr)
        button.set_tooltip_text(tooltip);
    return button;
}

// Packs in list order from the left or top. Inside a class derived from Gtk::Box it must be called
// as `::pack_start`, since the box's own members of that name hide it.
void pack_start(Gtk::Box& box, std::initializer_list<packed> widgets)
{
    for (const packed& p : widgets)
        box.pack_start(p.widget, p.options, p.padding);
}

}  // namespace

Gtk::Image& icon(xpm_data picture)
{
    return managed<Gtk::Image>(Gdk::Pixbuf::create_from_xpm_data(picture));
}

Gtk::Button& icon_button(xpm_data picture, const char* tooltip, const std::function<void()>& action)
{
    auto& button = pictured_button<Gtk::Button>(picture, tooltip);
    button.signal_clicked().connect(action);
    return button;
}

Gtk::ToggleButton& icon_toggle(xpm_data picture, const char* tooltip, bool active,
                               const std::function<void(bool)>& changed)
{
    auto& toggle = pictured_button<Gtk::ToggleButton>(picture, tooltip);
    toggle.set_active(active);
    // Connected after set_active(), so that setting the first state does not call `changed`. The
    // reference to the toggle holds because the handler lives no longer than the toggle itself.
    toggle.signal_toggled().connect([&toggle, changed] { changed(toggle.get_active()); });
    return toggle;
}

Gtk::SpinButton& stepper(Gtk::Adjustment& adjustment, bool wraps)
{
    auto& button = managed<Gtk::SpinButton>(adjustment);
    button.set_editable(false);
    button.set_wrap(wraps);
    return button;
}

packed stretched(Gtk::Widget& widget)
{
    return {widget, Gtk::PACK_EXPAND_WIDGET};
}

packed padded(Gtk::Widget& widget)
{
    return {widget, Gtk::PACK_SHRINK, c_padding};
}

packed padded_label(const char* text)
{
    return padded(managed<Gtk::Label>(text));
}

packed separator()
{
    return padded(managed<Gtk::VSeparator>());
}

Gtk::HBox& row(int spacing, std::initializer_list<packed> left, std::initializer_list<packed> right)
{
    auto& box = managed<Gtk::HBox>(false, spacing);
    pack_start(box, left);
    // pack_end() fills from the right edge inwards, so the list is walked backwards. For {A, B,
    // C}, C goes to the far right first, then B and A, which reads A B C.
    for (auto p = std::rbegin(right); p != std::rend(right); ++p)
        box.pack_end(p->widget, p->options, p->padding);
    return box;
}

Gtk::VBox& stack(int spacing, std::initializer_list<packed> widgets)
{
    auto& box = managed<Gtk::VBox>(false, spacing);
    pack_start(box, widgets);
    return box;
}

Gtk::Table& table(std::initializer_list<table_cell> cells)
{
    auto& grid = managed<Gtk::Table>();
    // A table takes the edges of a cell, not its size: column 2 with 3 columns is attached from 2
    // to 5. A cell is always one row high.
    for (const table_cell& cell : cells)
        grid.attach(cell.widget, cell.column, cell.column + cell.columns, cell.row, cell.row + 1,
                    cell.horizontal, cell.vertical, cell.x_padding, cell.y_padding);
    return grid;
}

readout::readout(int width_chars)
{
    set_editable(false);
    set_width_chars(width_chars);
}

void readout::show_text(const std::string& bytes)
{
    set_text(display_text(bytes));
}

name_entry::name_entry(std::function<void(const std::string&)> edited) : m_edited(std::move(edited))
{
}

void name_entry::show_name(const std::string& bytes)
{
    // set_text() runs on_changed() before it returns. The flag keeps that from reporting the
    // converted text as an edit, which would overwrite the stored bytes.
    m_showing = true;
    set_text(display_text(bytes));
    m_showing = false;
}

void name_entry::on_changed()
{
    Gtk::Entry::on_changed();
    if (!m_showing)
        m_edited(get_text().raw());
}

signature_controls::signature_controls(std::function<void(int)> choose_beats,
                                       std::function<void(int)> choose_width)
    : Gtk::HBox(false, 2)
{
    const auto chooser = [this](const char* tooltip, std::span<const int> values,
                                std::function<void(int)> choose) -> Gtk::Button& {
        // The handler runs long after the constructor, so it owns `choose` and copies the span.
        // Both buttons share m_menu.
        return icon_button(down_xpm, tooltip, [this, values, choose = std::move(choose)] {
            m_menu.show([&](menu_builder menu) { menu.numbers("%d", values, choose); });
        });
    };
    ::pack_start(
        *this,
        {chooser("Time Signature. Beats per Measure", c_beats_per_bar, std::move(choose_beats)),
         m_beats, padded_label("/"),
         chooser("Time Signature.  Length of Beat", c_beat_widths, std::move(choose_width)),
         m_width});
}

void signature_controls::show_signature(long beats, long width)
{
    m_beats.show_text(std::to_string(beats));
    m_width.show_text(std::to_string(width));
}

void periodic_timer::start(unsigned period_ms, const std::function<void()>& action)
{
    // A second start() replaces the running timer instead of adding another.
    m_connection.disconnect();
    m_connection = Glib::signal_timeout().connect(
        [action] {
            action();
            // True keeps the timeout running; false would end it after one call.
            return true;
        },
        period_ms);
}
