/*
 * Drives real GTK widgets through a private X server and reads back what they show. Pointer and
 * keyboard actions go to the server as a user's would, and settle() then runs the toolkit until
 * the resulting events are handled, so a test can check the outcome at once. Pictures are read
 * from the root window and turned into letters that compare as text. Menus, window closing and
 * tooltips are reached through the toolkit instead. The server and toolkit are shared by all tests
 * in the process, so the constructor and destructor put back the state that one test could leave
 * to the next.
 */
#include "support/ui_rig.hpp"

#include "base/globals.hpp"
#include "ui/common/font.hpp"

#include <gtk/gtk.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/menu.h>
#include <gtkmm/settings.h>
#include <sstream>

namespace {

// await_timers() relies on no timer it waits for being longer than this; a slower one in the
// interface would call for a larger value.
constexpr unsigned c_longest_timer_ms = 25;
// X reports a turn of the wheel as a click of button 4 or 5.
constexpr unsigned c_wheel_up = 4;
constexpr unsigned c_wheel_down = 5;

/// The server, the toolkit and the font: one of each for the process, and never destroyed, since
/// the toolkit cannot be shut down.
struct toolkit {
    // By now the member `screen` has been constructed and has set DISPLAY, which Gtk::Main needs.
    // The environment is changed before Gtk::Main because the toolkit reads it when it starts.
    toolkit()
    {
        // The user's own theme and modules stay out of it.
        setenv("GTK2_RC_FILES", "", 1);
        unsetenv("GTK_MODULES");
        setenv("LC_ALL", "C.UTF-8", 1);
        // From here on a warning or critical message from the toolkit aborts the test program.
        g_log_set_always_fatal(
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
        main = std::make_unique<Gtk::Main>(nullptr, nullptr, true);
        gtk_settings_set_long_property(gtk_settings_get_default(), "gtk-enable-tooltips", 0, "");
        // The font needs the root window, which exists only once the toolkit is running.
        glyphs.init(Gdk::Screen::get_default()->get_root_window());
        p_font_renderer = &glyphs;
    }

    desktop screen;
    std::unique_ptr<Gtk::Main> main;
    font glyphs;
};

void allow_double_clicks(bool allowed)
{
    // Long enough, at 1000 seconds, for two clicks to pair on a slow machine; at 0 clicks stay
    // single however quickly they follow each other.
    constexpr unsigned any_pause_ms = 1'000'000;
    Gdk::Display::get_default()->set_double_click_time(allowed ? any_pause_ms : 0);
}

point on_screen(Gtk::Widget& widget, point at)
{
    int x = 0;
    int y = 0;
    widget.get_window()->get_origin(x, y);
    // A widget without its own window draws in that of its parent, where the allocation gives its
    // place. With the window at 100, 50 and the allocation at 20, 30, point 5, 5 lies at 125, 85
    // on the screen.
    if (!widget.get_has_window()) {
        x += widget.get_allocation().get_x();
        y += widget.get_allocation().get_y();
    }
    return {x + at.x, y + at.y};
}

void use_button(Gtk::Widget& widget, point at, unsigned button, bool down)
{
    // The server delivers a button event wherever the pointer is, so the pointer goes there first.
    ui_rig::move(widget, at);
    ui_rig::screen().button(button, down);
    ui_rig::settle();
}

// Colours outside the palette all become a question mark, so two pictures can be equal although
// such colours differ.
char letter_of(unsigned colour)
{
    switch (colour) {
    case c_black: return '#';
    case c_white: return ' ';
    case c_grey: return '.';
    case c_light_grey: return ':';
    case c_dark_grey: return '=';
    case c_orange: return 'o';
    default: return '?';
    }
}

std::vector<std::string> picture_of(const Glib::RefPtr<Gdk::Drawable>& source, rect area)
{
    const auto image =
        source->get_image(static_cast<int>(area.x), static_cast<int>(area.y),
                          static_cast<int>(area.width), static_cast<int>(area.height));
    std::vector<std::string> rows(area.height);
    for (int y = 0; y < area.height; ++y) {
        // The mask drops the bits of a pixel that are not part of its colour.
        for (int x = 0; x < area.width; ++x)
            rows[y] += letter_of(image->get_pixel(x, y) & c_white);
    }
    return rows;
}

std::string label_of(Gtk::Widget& entry)
{
    // An entry with an image does not know its own label.
    const std::vector<Gtk::Label*> labels = ui_rig::all<Gtk::Label>(entry);
    // A separator has no label and shows as a dash.
    return labels.empty() ? "-" : labels.front()->get_label().raw();
}

/// Shown or hidden, without menus and tooltips.
std::vector<Gtk::Window*> existing_windows()
{
    std::vector<Gtk::Window*> found;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* node = toplevels; node != nullptr; node = node->next) {
        if (gtk_window_get_window_type(GTK_WINDOW(node->data)) == GTK_WINDOW_TOPLEVEL)
            found.push_back(Glib::wrap(GTK_WINDOW(node->data)));
    }
    // Frees the list alone; the windows still belong to the toolkit.
    g_list_free(toplevels);
    return found;
}

}  // namespace

ui_rig::ui_rig()
{
    // The first call starts the server and the toolkit, which the next line needs for its display.
    screen();
    allow_double_clicks(false);
    // These globals outlive a test, so each one starts from the defaults.
    global_filename = c_default_filename;
    global_user_midi_bus_definitions = {};
    global_user_instrument_definitions = {};
}

ui_rig::~ui_rig()
{
    // A button or key still held would affect the next test. The pointer is parked in the last
    // corner of the screen, at 1599, 1199.
    screen().release_all();
    screen().move_pointer(desktop::c_width - 1, desktop::c_height - 1);
    settle();
    // The toolkit keeps a list of the windows, so LeakSanitizer would never miss one.
    for (const Gtk::Window* leaked : existing_windows())
        g_error("the window \"%s\" was never destroyed", leaked->get_title().c_str());
}

desktop& ui_rig::screen()
{
    // Started on first use and kept until the process ends.
    static auto* const instance = new toolkit;
    return instance->screen;
}

void ui_rig::settle()
{
    // Handling an event may ask the server for something that brings further events.
    for (bool busy = true; busy;) {
        // Waits until the server has handled all requests so far, so that their events have
        // arrived before the loop looks for them.
        Gdk::Display::get_default()->sync();
        busy = false;
        // The limit ends a round even if timers keep something ready; events still pending then
        // bring another round.
        for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE) != FALSE; ++i)
            busy = true;
        // On a slow machine the timers alone may keep the loop busy for ever.
        Gdk::Window::process_all_updates();
        // Drawing may have caused new events, and the check below sees them only once they have
        // arrived.
        Gdk::Display::get_default()->sync();
        busy = busy && gdk_events_pending() != FALSE;
    }
}

void ui_rig::await_timers()
{
    // Every timer that is running falls due before this one.
    bool fired = false;
    // At 26 ms it falls due after a 25 ms timer that is already running. The loop below blocks
    // between events and cannot leave before `fired` is set, so the captured reference stays
    // valid.
    Glib::signal_timeout().connect_once([&] { fired = true; }, c_longest_timer_ms + 1);
    while (!fired)
        g_main_context_iteration(nullptr, TRUE);
    settle();
}

void ui_rig::present(Gtk::Window& window, point at)
{
    window.move(static_cast<int>(at.x), static_cast<int>(at.y));
    window.show_all();
    settle();
    // No window manager hands out the focus, so it is requested here for keys to reach the window.
    // X refuses the focus to a window that is not yet viewable, hence the settling before it.
    window.get_window()->focus(GDK_CURRENT_TIME);
    settle();
}

void ui_rig::move(Gtk::Widget& widget, point at)
{
    const point target = on_screen(widget, at);
    int x = 0;
    int y = 0;
    Gdk::ModifierType modifiers{};
    Gdk::Display::get_default()->get_pointer(x, y, modifiers);
    // The server would report a motion even to where the pointer already is.
    if (target.x != x || target.y != y) {
        // Has to be read before the move, to tell whether the pointer entered another window. The
        // pointer is only compared, so null, for a place outside the program's windows, will do.
        const GdkWindow* left = gdk_window_at_pointer(nullptr, nullptr);
        screen().move_pointer(target.x, target.y);
        // Of a step into another widget the toolkit reports only the crossing. A hand moves on.
        if (gdk_window_at_pointer(nullptr, nullptr) != left)
            screen().move_pointer(target.x, target.y);
    }
    settle();
}

void ui_rig::press(Gtk::Widget& widget, point at, unsigned button)
{
    use_button(widget, at, button, true);
}

void ui_rig::release(Gtk::Widget& widget, point at, unsigned button)
{
    use_button(widget, at, button, false);
}

void ui_rig::click(Gtk::Widget& widget, point at, unsigned button)
{
    // Pressing and releasing at one point causes no motion in between unless the widget itself
    // shifts.
    drag(widget, at, at, button);
}

void ui_rig::click(Gtk::Widget& widget)
{
    click(widget, {widget.get_width() / 2, widget.get_height() / 2});
}

void ui_rig::double_click(Gtk::Widget& widget, point at, unsigned button)
{
    // The first click is made while pairing is off, so it cannot join an earlier click; the second
    // then pairs with it alone.
    click(widget, at, button);
    allow_double_clicks(true);
    click(widget, at, button);
    allow_double_clicks(false);
}

void ui_rig::drag(Gtk::Widget& widget, point from, point to, unsigned button)
{
    // The move to `to` happens inside release(), with the button down. Each point is converted
    // when it is used, so if the press shifts the widget, `to` counts from its new place.
    press(widget, from, button);
    release(widget, to, button);
}

void ui_rig::wheel(Gtk::Widget& widget, point at, int turns)
{
    // Turns of -3 click button 5 three times; 0 does nothing.
    for (int i = 0; i < std::abs(turns); ++i)
        click(widget, at, turns > 0 ? c_wheel_up : c_wheel_down);
}

void ui_rig::key_down(const std::string& name)
{
    screen().key(name, true);
    settle();
}

void ui_rig::key_up(const std::string& name)
{
    screen().key(name, false);
    settle();
}

void ui_rig::tap(const std::string& keys)
{
    // Blanks separate chords and plus signs the keys within one. "Control_L+a Delete" presses
    // Control_L and a, lets go of a and then Control_L, and taps Delete.
    std::istringstream chords{keys};
    for (std::string chord; chords >> chord;) {
        std::vector<std::string> held;
        std::istringstream names{chord};
        for (std::string name; std::getline(names, name, '+');)
            key_down(held.emplace_back(name));
        for (; !held.empty(); held.pop_back())
            key_up(held.back());
    }
}

void ui_rig::close(Gtk::Window& window)
{
    GdkEvent* request = gdk_event_new(GDK_DELETE);
    // Freeing the event also drops a reference to its window, so it must own one.
    request->any.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    // The queue gets a copy, which settle() delivers as if a window manager had asked the window
    // to close.
    gdk_event_put(request);
    gdk_event_free(request);
    settle();
}

unsigned ui_rig::pixel(Gtk::Widget& widget, point at)
{
    settle();
    const point p = on_screen(widget, at);
    // Read from the screen itself, so anything lying over the widget is seen as well.
    const Glib::RefPtr<Gdk::Drawable> root = Gdk::Screen::get_default()->get_root_window();
    return root->get_image(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1)->get_pixel(0, 0) &
           c_white;
}

std::vector<std::string> ui_rig::picture(Gtk::Widget& widget, rect area)
{
    settle();
    const point corner = on_screen(widget, {0, 0});
    return picture_of(Gdk::Screen::get_default()->get_root_window(),
                      area.shifted(corner.x, corner.y));
}

bool ui_rig::shows_text(Gtk::Widget& widget, point at, const std::string& text, font::Color ink,
                        int height)
{
    constexpr int cell_width = 6;
    const int width = cell_width * static_cast<int>(text.size());
    // Made to match the widget's window, so both pictures use the same colour values. The expected
    // text is drawn with the program's own font at 6 pixels a character, 18 for "Bus", and must
    // match in every letter of the picture.
    const auto written = Gdk::Pixmap::create(widget.get_window(), width, height);
    p_font_renderer->render_string_on_drawable(Gdk::GC::create(written), 0, 0, written,
                                               text.c_str(), ink);
    const rect area{0, 0, width, height};
    return picture(widget, area.shifted(at.x, at.y)) == picture_of(written, area);
}

Gdk::CursorType ui_rig::pointer_shape(Gtk::Widget& widget)
{
    GdkCursor* cursor = gdk_window_get_cursor(widget.get_window()->gobj());
    // LAST_CURSOR stands for a window on which no cursor has been set.
    return cursor != nullptr ? static_cast<Gdk::CursorType>(cursor->type) : Gdk::LAST_CURSOR;
}

std::vector<Gtk::Window*> ui_rig::windows()
{
    std::vector<Gtk::Window*> found = existing_windows();
    std::erase_if(found, [](const Gtk::Window* window) { return !window->get_visible(); });
    return found;
}

Gtk::MenuShell& ui_rig::open_menu()
{
    // A menu holds the toolkit's grab while it is open; a dialog may hold it too, hence the check
    // of the type.
    GtkWidget* grabbing = gtk_grab_get_current();
    if (grabbing == nullptr || !GTK_IS_MENU(grabbing))
        throw std::runtime_error{"no menu is showing"};
    return *Glib::wrap(GTK_MENU(grabbing));
}

std::string ui_rig::entries(Gtk::MenuShell& menu, const std::vector<std::string>& path)
{
    // An empty path lists the menu itself; otherwise the last entry named must have a submenu.
    Gtk::MenuShell& listed = path.empty() ? menu : *entry(menu, path).get_submenu();
    std::string labels;
    for (Gtk::Widget* child : listed.get_children())
        labels += (labels.empty() ? "" : "|") + label_of(*child);
    return labels;
}

Gtk::MenuItem& ui_rig::entry(Gtk::MenuShell& menu, const std::vector<std::string>& path)
{
    // Follows the path one label at a time, taking the first match at each level. The path must
    // not be empty, and each entry before the last needs a submenu.
    for (Gtk::Widget* child : menu.get_children()) {
        if (label_of(*child) != path.front())
            continue;
        auto& item = dynamic_cast<Gtk::MenuItem&>(*child);
        return path.size() == 1 ? item : entry(*item.get_submenu(), {path.begin() + 1, path.end()});
    }
    throw std::runtime_error{"no menu entry " + path.front() + " among " + entries(menu)};
}

void ui_rig::choose(Gtk::MenuShell& menu, const std::vector<std::string>& path)
{
    Gtk::MenuItem& item = entry(menu, path);
    // The entry is looked up first, so a wrong path throws with the menu still open. Closing the
    // menu before activating lets go of its grab before the action runs.
    menu.deactivate();
    item.activate();
    settle();
}

Gtk::Widget& ui_rig::with_tooltip(Gtk::Widget& root, const std::string& tooltip)
{
    // The text must match exactly, and the first widget found wins. Tooltips are kept from popping
    // up, but their texts can still be read.
    for (Gtk::Widget* widget : all<Gtk::Widget>(root)) {
        if (widget->get_tooltip_text().raw() == tooltip)
            return *widget;
    }
    throw std::runtime_error{"no widget has the tooltip " + tooltip};
}
