#pragma once

#include "engine/perform.hpp"

#include <gtkmm/dialog.h>

/// The options dialog: MIDI clock per output bus, and which inputs are heard. Every change takes
/// effect at once.
class options : public Gtk::Dialog {
public:
    options(Gtk::Window& parent, perform& engine);

private:
    Gtk::Widget& clock_page();
    Gtk::Widget& clock_row(int bus);
    Gtk::Widget& input_page();

    mastermidibus& m_buses;
};
