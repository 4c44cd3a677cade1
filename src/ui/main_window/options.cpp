/*
 * Builds a modal dialog whose widgets write straight through to the MIDI buses, so there is
 * nothing to apply or cancel and the Ok button only hides the window. The constructor assembles
 * two notebook pages: one with a row of clock choices per output bus and the shared start modulo,
 * the other with a check box per input bus. The widgets read the buses only while the dialog is
 * being built; afterwards data flows one way, from their signal handlers to the buses.
 */
#include "ui/main_window/options.hpp"

#include "ui/common/controls.hpp"
#include "ui/common/labels.hpp"

#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>

namespace {

constexpr int c_max_clock_mod = 16384;
constexpr int c_content_border = 6;
constexpr int c_action_border = 2;

struct clock_choice {
    clock_e mode;
    const char* label;
    const char* tooltip;
};

constexpr std::array<clock_choice, 3> c_clock_choices{{
    {clock_e::off, "Off", "Midi Clock will be disabled."},
    {clock_e::pos, "On (Pos)",
     "Midi Clock will be sent. Midi Song Position and Midi Continue will be sent if starting "
     "greater than tick 0 in song mode, otherwise Midi Start is sent."},
    {clock_e::mod, "On (Mod)",
     "Midi Clock will be sent.  Midi Start will be sent and clocking will begin once the song "
     "position has reached the modulo of the specified Size. (Used for gear that doesn't respond "
     "to Song Position)"},
}};

}  // namespace

options::options(Gtk::Window& parent, perform& engine)
    : Gtk::Dialog("Options", parent, true, true), m_buses(*engine.get_master_midi_bus())
{
    auto& pages = managed<Gtk::Notebook>();
    pages.append_page(clock_page(), "MIDI Clock");
    pages.append_page(input_page(), "MIDI Input");
    Gtk::HBox& content = row(0, {stretched(pages)});
    content.set_border_width(c_content_border);
    get_vbox()->pack_start(content, Gtk::PACK_SHRINK);

    auto& ok = managed<Gtk::Button>(" Ok ");
    ok.signal_clicked().connect([this] { hide(); });
    ensure_style();  // Applied any later, the theme would put its own border back.
    get_action_area()->set_border_width(c_action_border);
    get_action_area()->pack_end(ok, Gtk::PACK_SHRINK);
    show_all_children();
}

Gtk::Widget& options::clock_page()
{
    auto& page = managed<Gtk::VBox>();
    for (int bus = 0; bus < m_buses.get_num_out_buses(); ++bus)
        page.pack_start(clock_row(bus), Gtk::PACK_SHRINK);

    // The modulo is read and written through midibus itself rather than through one bus, so a
    // single spin button serves all the rows above it. The lower bound of 1 keeps zero from being
    // entered.
    auto& modulo = managed<Gtk::Adjustment>(midibus::get_clock_mod(), 1, c_max_clock_mod);
    modulo.signal_value_changed().connect(
        [&modulo] { midibus::set_clock_mod(static_cast<long>(modulo.get_value())); });
    page.pack_start(row(0, {padded_label(" Clock Start Modulo (1/16 Notes) "),
                            managed<Gtk::SpinButton>(modulo)}),
                    Gtk::PACK_SHRINK);
    return page;
}

Gtk::Widget& options::clock_row(int bus)
{
    auto& choices = managed<Gtk::HBox>();
    // Each call starts with an empty group that its three buttons join, so the choices of one bus
    // exclude each other but not those of another bus.
    Gtk::RadioButton::Group group;
    for (const clock_choice& choice : c_clock_choices) {
        auto& button = managed<Gtk::RadioButton>(group, choice.label);
        button.set_tooltip_text(choice.tooltip);
        choices.pack_start(button, Gtk::PACK_SHRINK);
        // Set before the handler is connected, so that building the row does not write the clock
        // mode back to the bus.
        if (choice.mode == m_buses.get_clock(bus))
            button.set_active();
        button.signal_toggled().connect([this, bus, &button, mode = choice.mode] {
            // Changing the choice toggles two buttons, the one released and the one chosen. Only
            // the chosen one may write its mode.
            if (button.get_active())
                m_buses.set_clock(bus, mode);
        });
    }
    return row(0, {managed<Gtk::Label>(display_text(m_buses.get_midi_out_bus_name(bus)))},
               {choices});
}

Gtk::Widget& options::input_page()
{
    auto& page = managed<Gtk::VBox>();
    for (int bus = 0; bus < m_buses.get_num_in_buses(); ++bus) {
        auto& button = managed<Gtk::CheckButton>(display_text(m_buses.get_midi_in_bus_name(bus)));
        // As with the clock choices, the state is set before connecting, so that only a later
        // toggle reaches the bus.
        button.set_active(m_buses.get_input(bus));
        button.signal_toggled().connect(
            [this, bus, &button] { m_buses.set_input(bus, button.get_active()); });
        page.pack_start(button, Gtk::PACK_SHRINK);
    }
    return page;
}
