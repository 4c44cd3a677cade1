/*
 * Lays out the song editor and connects its controls to the engine and the grid. The roll shares
 * one adjustment with the ruler and the other with the names, which keeps the three scrolled
 * together. Changes to snap or time signature all go through set_guides(), while the trigger
 * commands change the engine and then redraw the roll. Once the window is realized, a timer keeps
 * the rows and the play line up to date.
 */
#include "ui/song_editor/perfedit.hpp"

#include "base/text.hpp"
#include "ui/common/icons.hpp"

#include <gtkmm/arrow.h>
#include <gtkmm/scrollbar.h>

namespace {

constexpr int c_window_width = 700;
constexpr int c_window_height = 400;
constexpr int c_spacing = 2;
constexpr int c_snap_entry_width = 40;
// The play line and the changed rows are looked at about 50 times a second.
constexpr unsigned c_timer_ms = 20;
// Divisors of a measure: 8 snaps to an eighth of it, whatever the time signature.
constexpr std::array c_snaps{1, 2, 4, 8, 16, 32};

}  // namespace

// The header declares the adjustments before the canvases that hold references to them. That order
// must stay, so that they are built first and destroyed last.
perfedit::perfedit(perform& engine)
    : m_perform(engine),
      m_signature([this](int beats) { set_bpm(beats); }, [this](int width) { set_bw(width); })
{
    set_title("Song Editor");
    set_size_request(c_window_width, c_window_height);

    using Gtk::EXPAND, Gtk::FILL, Gtk::SHRINK;
    // Each entry gives the column and then the row. The button bar spans all three columns, the
    // names stand left of the roll, and the ruler lies directly above it.
    Gtk::Table& content = table({
        {button_bar(), 0, 0, FILL, SHRINK, c_spacing, 0, 3},
        {m_ruler, 1, 1, FILL, SHRINK},
        {m_names, 0, 2, SHRINK, FILL},
        {m_roll, 1, 2, FILL | SHRINK, FILL | SHRINK},
        {managed<Gtk::VScrollbar>(m_vadjust), 2, 2, SHRINK, FILL | EXPAND},
        {managed<Gtk::HScrollbar>(m_hadjust), 1, 3, FILL | EXPAND, SHRINK},
        {grow_button(), 2, 3, SHRINK, SHRINK},
    });
    content.set_border_width(c_spacing);
    add(content);
    // Brings the controls, the roll and the ruler into line with the initial snap and time
    // signature.
    set_guides();
}

Gtk::Widget& perfedit::button_bar()
{
    const auto choose_snap = [this] {
        m_snap_menu.show([this](menu_builder menu) {
            menu.numbers("1/%d", c_snaps, [this](int divisor) { set_snap(divisor); });
        });
    };
    // A height of -1 leaves the widget its natural height.
    m_snap_entry.set_size_request(c_snap_entry_width, -1);

    Gtk::HBox& bar = row(
        c_spacing,
        {
            icon_button(stop_xpm, "Stop playing.", [this] { stop_playing(); }),
            icon_button(play2_xpm, "Being playing at L marker.", [this] { start_playing(); }),
            icon_toggle(loop_xpm, "Play looped between L and R.", false,
                        [this](bool looped) { set_looped(looped); }),
            separator(),
            m_signature,
            padded_label("x"),
            icon_button(snap_xpm, "Grid snap. (Fraction of Measure Length)", choose_snap),
            m_snap_entry,
        },
        {
            icon_button(undo_xpm, "Undo.", [this] { undo(); }),
            icon_button(collapse_xpm, "Collapse between L and R markers.", [this] { collapse(); }),
            icon_button(expand_xpm, "Expand between L and R markers.", [this] { expand(); }),
            icon_button(copy_xpm, "Expand and copy between L and R markers.", [this] { copy(); }),
        });
    bar.set_border_width(c_spacing);
    return bar;
}

Gtk::Widget& perfedit::grow_button()
{
    auto& button = managed<Gtk::Button>();
    button.add(managed<Gtk::Arrow>(Gtk::ARROW_RIGHT, Gtk::SHADOW_OUT));
    button.set_tooltip_text("Increase size of Grid.");
    button.signal_clicked().connect([this] { m_roll.increment_size(); });
    return button;
}

void perfedit::set_snap(int divisor)
{
    m_snap = divisor;
    set_guides();
}

void perfedit::set_bpm(int beats)
{
    m_bpm = beats;
    set_guides();
}

void perfedit::set_bw(int width)
{
    m_bw = width;
    set_guides();
}

// Passes the whole grid on in ticks. At 4/4 with a snap of 8, a measure of four quarter notes
// gives a snap of an eighth note. The snap is derived from the measure, so it has to be worked out
// again when the signature changes, not just when the divisor does.
void perfedit::set_guides()
{
    m_signature.show_signature(m_bpm, m_bw);
    m_snap_entry.show_text(formatted("1/%d", m_snap));

    const long measure = ticks_per_bar(m_bpm, m_bw);
    m_roll.set_guides(measure / m_snap, measure, ticks_per_beat(m_bw));
    m_ruler.set_guides(measure / m_snap, measure);
}

// Takes back the last pushed trigger state. Unlike the commands below it pushes nothing itself.
void perfedit::undo()
{
    m_perform.pop_trigger_undo();
    m_roll.redraw();
}

// The state is pushed before the triggers move; pushed afterwards, undo would bring back the
// changed song. The same order holds in expand() and copy().
void perfedit::collapse()
{
    m_perform.push_trigger_undo();
    m_perform.move_triggers(false);
    m_roll.redraw();
}

void perfedit::expand()
{
    m_perform.push_trigger_undo();
    m_perform.move_triggers(true);
    m_roll.redraw();
}

void perfedit::copy()
{
    m_perform.push_trigger_undo();
    m_perform.copy_triggers();
    m_roll.redraw();
}

// Polls for changes made elsewhere, such as in a pattern editor or by playback. The roll and the
// names each ask the engine about their own kind of dirtiness.
void perfedit::timeout()
{
    m_roll.redraw_dirty_sequences();
    m_roll.draw_progress();
    m_names.redraw_dirty_sequences();
}

void perfedit::on_realize()
{
    // The base class creates the window's GDK resources, so it runs before the timer that leads to
    // drawing.
    Gtk::Window::on_realize();
    m_timer.start(c_timer_ms, [this] { timeout(); });
}
