/*
 * Builds the editor window for one pattern and connects its menus, entries and toggles to the
 * pattern and the canvases. The setters for view options show the choice, store it in an
 * m_initial_ variable and pass it to the canvases concerned; those for bus, channel, length and
 * signature change the pattern and then refresh what is shown from it. apply_settings runs them
 * once the widgets are in place. From then on a timer redraws the canvases after edits, and
 * closing the window calls the function given to the constructor.
 */
#include "ui/pattern_editor/seqedit.hpp"

#include "base/globals.hpp"
#include "base/text.hpp"
#include "ui/common/icons.hpp"
#include "ui/common/labels.hpp"
#include "ui/pattern_editor/music_tables.hpp"

#include <gtkmm/scrollbar.h>
#include <utility>

namespace {

constexpr int c_window_width = 700;
constexpr int c_window_height = 500;
constexpr int c_spacing = 2;
constexpr int c_data_type_width = 40;
constexpr int c_max_name_length = 26;
constexpr int c_max_bus_name_length = 60;
/// In characters. With the bus display's width, this decides how the two share their row.
constexpr int c_name_width = 15;
constexpr int c_background_name_length = 13;
// Paces the progress line, the redraw after an edit and the answer to a request to raise the
// window.
constexpr unsigned c_timer_ms = 20;

std::string fraction_of_whole_note(int ticks)
{
    // A whole-number division, so it needs a non-zero length and names it exactly only if that
    // length divides the whole note. A sixteenth of a whole note gives "1/16".
    return formatted("1/%d", c_ticks_per_whole / ticks);
}

const char* kind_name(unsigned char status)
{
    switch (status) {
    case c_note_off: return "Note Off";
    case c_note_on: return "Note On";
    case c_aftertouch: return "Aftertouch";
    // Ends in a dash because set_data_type appends the controller's name.
    case c_control_change: return "Control Change - ";
    case c_program_change: return "Program Change";
    case c_channel_pressure: return "Channel Pressure";
    // Also reached by any status that has no case above.
    default: return "Pitch Wheel";
    }
}

}  // namespace

// Holds the pattern as being edited for as long as the object lives. As a member of the window it
// is released even if the constructor's body throws.
seqedit::editing_claim::editing_claim(sequence& pattern, perform& engine)
    : m_seq(pattern), m_perform(engine)
{
    m_seq.m_editing = true;
}

seqedit::editing_claim::~editing_claim()
{
    // Recording stops before the input is disconnected, and the pattern is given up last, when
    // nothing here needs it any more.
    m_seq.set_recording(false);
    m_perform.set_sequence_input(nullptr);
    m_perform.finish_editing(&m_seq);
}

seqedit::seqedit(sequence& pattern, perform& engine, std::function<void(seqedit&)> closed)
    : m_claim(pattern, engine), m_seq(pattern), m_perform(engine), m_closed(std::move(closed)),
      m_entry_name([this](const std::string& name) { name_change_callback(name); }),
      m_signature([this](int beats) { set_bpm(beats); }, [this](int width) { set_bw(width); })
{
    set_title(display_text(m_seq.get_name()));
    set_size_request(c_window_width, c_window_height);

    Gtk::VBox& content = stack(
        c_spacing, {pattern_row(), tool_row(), row(c_spacing, {}), stretched(canvas_table())});
    content.set_border_width(c_spacing);
    add(content);
    // The setters reach into entries and canvases, which have been placed by now; running them
    // before show_all means that the window first appears with its settings filled in.
    apply_settings();
    show_all();
    // The entry gets the first focus, which selects its text: one stray key would wipe the name.
    m_entry_name.select_region(0, 0);

    m_timer.start(c_timer_ms, [this] { timeout(); });
}

Gtk::Widget& seqedit::pattern_row()
{
    m_entry_name.set_max_length(c_max_name_length);
    m_entry_name.set_width_chars(c_name_width);
    m_entry_name.show_name(m_seq.get_name());
    m_entry_bus.set_max_length(c_max_bus_name_length);
    return row(c_spacing,
               {
                   stretched(m_entry_name),
                   separator(),
                   m_signature,
                   menu_button(length_xpm, "Sequence length in Bars.", &seqedit::fill_length_menu),
                   m_entry_length,
                   separator(),
                   menu_button(bus_xpm, "Select Output Bus.", &seqedit::fill_midibus_menu),
                   stretched(m_entry_bus),
                   menu_button(midi_xpm, "Select Midi channel.", &seqedit::fill_midich_menu),
                   m_entry_channel,
               });
}

Gtk::Widget& seqedit::tool_row()
{
    return row(c_spacing,
               {
                   icon_button(undo_xpm, "Undo.", [this] { undo_callback(); }),
                   separator(),
                   menu_button(tools_xpm, "Tools.", &seqedit::fill_tool_menu),
                   separator(),
                   menu_button(snap_xpm, "Grid snap.", &seqedit::fill_snap_menu),
                   m_entry_snap,
                   menu_button(note_length_xpm, "Note Length.", &seqedit::fill_note_length_menu),
                   m_entry_note_length,
                   menu_button(zoom_xpm, "Zoom. Pixels to Ticks", &seqedit::fill_zoom_menu),
                   m_entry_zoom,
                   separator(),
                   menu_button(key_xpm, "Key of Sequence", &seqedit::fill_key_menu),
                   m_entry_key,
                   menu_button(scale_xpm, "Musical Scale", &seqedit::fill_scale_menu),
                   m_entry_scale,
                   separator(),
                   menu_button(sequences_xpm, "Background Sequence", &seqedit::fill_sequence_menu),
                   stretched(m_entry_background),
               });
}

Gtk::Widget& seqedit::bottom_row()
{
    auto& event_button = managed<Gtk::Button>(" Event ");
    event_button.signal_clicked().connect([this] { popup_menu(&seqedit::fill_event_menu); });
    m_entry_data_type.set_size_request(c_data_type_width, -1);

    // Each of the three toggles takes its first state from the pattern, which may already be
    // playing, passing input through or recording when the window opens.
    auto& play = icon_toggle(play_xpm, "Sequence dumps data to midi bus.", m_seq.get_playing(),
                             [this](bool on) { play_change_callback(on); });
    auto& thru =
        icon_toggle(thru_xpm, "Incoming midi data passes thru to sequences midi bus and channel.",
                    m_seq.get_thru(), [this](bool on) { thru_change_callback(on); });
    auto& record = icon_toggle(rec_xpm, "Records incoming midi data.", m_seq.get_recording(),
                               [this](bool on) { record_change_callback(on); });
    return row(c_spacing, {event_button, stretched(m_entry_data_type)},
               {separator(), padded(play), padded(thru), padded(record)});
}

Gtk::Widget& seqedit::canvas_table()
{
    using Gtk::EXPAND, Gtk::FILL, Gtk::SHRINK;
    // Each entry gives the column and row first. The canvases with a time axis share column 1, so
    // that equal ticks line up vertically. The roll does not ask to expand; it grows with the
    // window because the scrollbars beside and below it carry EXPAND for its row and column.
    return table({
        {m_seqtime, 1, 0, FILL, SHRINK},
        {m_seqkeys, 0, 1, SHRINK, FILL},
        {m_seqroll, 1, 1, FILL | SHRINK, FILL | SHRINK},
        {managed<Gtk::VScrollbar>(m_vadjust), 2, 1, SHRINK, FILL | EXPAND},
        {m_seqevent, 1, 2, FILL, SHRINK},
        {m_seqdata, 1, 3, FILL, SHRINK},
        {bottom_row(), 1, 4, FILL | EXPAND, SHRINK, 0, c_spacing},
        {managed<Gtk::HScrollbar>(m_hadjust), 1, 5, FILL | EXPAND, SHRINK},
    });
}

Gtk::Button& seqedit::menu_button(xpm_data picture, const char* tooltip,
                                  void (seqedit::*fill)(menu_builder))
{
    // Only the filling function is stored with the button. The menu is filled at each click, so it
    // can show the settings of that moment.
    return icon_button(picture, tooltip, [this, fill] { popup_menu(fill); });
}

void seqedit::popup_menu(void (seqedit::*fill)(menu_builder))
{
    // The lambda refers to the local parameter, so show has to call it before this function
    // returns.
    m_menu.show([&](menu_builder menu) { (this->*fill)(menu); });
}

void seqedit::apply_settings()
{
    set_zoom(m_initial_zoom);
    set_snap(m_initial_snap);
    set_note_length(m_initial_note_length);
    set_background_sequence(m_initial_sequence);
    set_scale(m_initial_scale);
    set_key(m_initial_key);
    // An empty braced value selects the default event kind, so the data type is the one choice
    // here that is not taken from a stored setting.
    set_data_type({});
    show_routing();
    // Closing an editor disconnects the input but leaves thru as it was. A pattern opened again
    // with thru on therefore has to be connected here, since no toggle will fire.
    if (m_seq.get_recording() || m_seq.get_thru())
        m_perform.set_sequence_input(&m_seq);

    // Where a beat is no whole number of ticks, the beats of a bar add up to less than the bar.
    // Merely opening the pattern must not cut its end off.
    long length = length_of(bars());
    // bars() rounds up, so this product is at least the present length. A pattern ending inside a
    // bar is extended to the end of that bar.
    if (length < m_seq.get_length())
        length = bars() * ticks_per_bar(m_seq.get_bpm(), m_seq.get_bw());
    m_entry_length.show_text(std::to_string(bars()));
    // Setting even the same length would cut the sounding notes.
    if (length != m_seq.get_length())
        m_seq.set_length(length, true);
    show_length();
}

void seqedit::set_zoom(int zoom)
{
    m_entry_zoom.show_text(formatted("1:%d", zoom));
    m_initial_zoom = zoom;
    // All canvases on the time axis must share one zoom, or the same tick would lie at a different
    // x in each.
    for (time_canvas* view : time_canvases())
        view->set_zoom(zoom);
}

void seqedit::set_snap(int ticks)
{
    m_entry_snap.show_text(fraction_of_whole_note(ticks));
    m_snap = m_initial_snap = ticks;
    // Only the roll and the event strip place events by pointer, so only they are given the snap.
    m_seqroll.set_snap(ticks);
    m_seqevent.set_snap(ticks);
}

void seqedit::set_note_length(int ticks)
{
    m_entry_note_length.show_text(fraction_of_whole_note(ticks));
    m_initial_note_length = ticks;
    m_seqroll.set_note_length(ticks);
}

void seqedit::set_key(int key)
{
    // The key indexes the name table without a check and must lie from 0 to 11.
    m_entry_key.show_text(c_key_text[key]);
    m_initial_key = key;
    m_seqroll.set_key(key);
    m_seqkeys.set_key(key);
}

void seqedit::set_scale(c_music_scales scale)
{
    m_entry_scale.show_text(c_scales_text[scale]);
    m_scale = m_initial_scale = scale;
    m_seqroll.set_scale(scale);
}

void seqedit::set_background_sequence(int slot)
{
    // The slot is remembered even if it holds no pattern now; the display just falls back to
    // "Off".
    m_initial_sequence = slot;
    const bool shown = m_perform.is_active(slot);
    // The test for an active slot has to come first, because slot_label dereferences the pattern
    // it finds there.
    m_entry_background.show_text(shown ? slot_label(slot) : "Off");
    m_seqroll.set_background_sequence(shown ? std::optional{slot} : std::nullopt);
}

std::string seqedit::slot_label(int slot) const
{
    const Glib::ustring name = display_text(m_perform.get_sequence(slot)->get_name());
    // substr on a Glib::ustring counts characters, not bytes, so a name with multi-byte letters is
    // never cut in the middle of one.
    return formatted("[%d] %s", slot, name.substr(0, c_background_name_length).c_str());
}

void seqedit::set_midi_channel(int channel)
{
    m_seq.set_midi_channel(channel);
    show_routing();
}

void seqedit::set_midi_bus(int bus)
{
    m_seq.set_midi_bus(bus);
    show_routing();
}

void seqedit::show_routing()
{
    const mastermidibus& buses = *m_perform.get_master_midi_bus();
    m_entry_bus.show_text(buses.get_midi_out_bus_name(m_seq.get_midi_bus()));
    // Channels are counted from 0 in the pattern and from 1 on screen: 9 is shown as 10.
    m_entry_channel.show_text(std::to_string(m_seq.get_midi_channel() + 1));
}

/// The bars that the pattern has begun.
long seqedit::bars() const
{
    const long bar = ticks_per_bar(m_seq.get_bpm(), m_seq.get_bw());
    // A begun bar counts as a whole one. With 768 ticks to a bar, a length of 1000 rounds up to
    // 1536 and gives 2 bars.
    return round_up(m_seq.get_length(), bar) / bar;
}

long seqedit::length_of(long bars) const
{
    // Built up from whole ticks per beat: 2 bars of 3 beats at 192 ticks each make 1152. Where a
    // beat is not a whole number of ticks, this can come out below the same number of bars from
    // ticks_per_bar.
    return bars * m_seq.get_bpm() * ticks_per_beat(m_seq.get_bw());
}

void seqedit::apply_length(long length)
{
    m_seq.set_length(length, true);
    show_length();
}

void seqedit::show_length()
{
    // The signature is read back from the pattern, so this also serves change_signature, which
    // alters it just before.
    m_signature.show_signature(m_seq.get_bpm(), m_seq.get_bw());
    for (time_canvas* view : time_canvases())
        view->reset();
}

void seqedit::set_measures(long bars)
{
    m_entry_length.show_text(std::to_string(bars));
    apply_length(length_of(bars));
}

void seqedit::set_bpm(int beats)
{
    change_signature(beats, m_seq.get_bw());
}

void seqedit::set_bw(int width)
{
    change_signature(m_seq.get_bpm(), width);
}

void seqedit::change_signature(long beats, long width)
{
    // Choosing the signature already in force would otherwise set the length again and cut the
    // sounding notes.
    if (beats == m_seq.get_bpm() && width == m_seq.get_bw())
        return;
    // Counted before either value changes, because bars() reads the live signature. Going from 4/4
    // to 3/4, 4 bars stay 4 bars and shrink from 16 beats to 12; counted afterwards, the 16 beats
    // would make 6 bars.
    const long kept_bars = bars();
    m_seq.set_bpm(beats);
    m_seq.set_bw(width);
    apply_length(length_of(kept_bars));
}

void seqedit::set_data_type(event_kind kind)
{
    m_data_kind = kind;
    // The strip and the value lane must show the same kind, or the bars would belong to events
    // other than those above them.
    m_seqevent.set_data_type(kind);
    m_seqdata.set_data_type(kind);
    // The controller number matters only for control changes. Without an instrument's own label,
    // controller 7 reads "[0xB0] Control Change - 7 Volume".
    const std::string detail = kind.status == c_control_change ? controller_label(kind.cc) : "";
    m_entry_data_type.show_text(formatted("[0x%02X] %s", kind.status, kind_name(kind.status)) +
                                detail);
}

std::string seqedit::controller_label(int controller) const
{
    const auto* instrument = user_instrument(m_seq.get_midi_bus(), m_seq.get_midi_channel());
    // The instrument defined for this bus and channel names only the controllers it marks as
    // active. For the others, or with no instrument at all, the general table is used.
    if (instrument != nullptr && instrument->controllers_active[controller])
        return instrument->controllers[controller];
    return c_controller_names[controller];
}

std::array<time_canvas*, 4> seqedit::time_canvases()
{
    // The views that follow the time axis and so share zoom, reset and redraw. The keyboard column
    // has no part in these.
    return {&m_seqroll, &m_seqtime, &m_seqdata, &m_seqevent};
}

void seqedit::redraw_canvases()
{
    for (time_canvas* view : time_canvases())
        view->redraw();
}

void seqedit::undo_callback()
{
    m_seq.pop_undo();
    // Redraws at once instead of waiting for the timer to notice a change.
    redraw_canvases();
}

void seqedit::record_change_callback(bool recording)
{
    // The input is connected before recording starts. This also runs when recording is switched
    // off, so the input stays with this pattern, where thru may still use it, until the claim is
    // released.
    m_perform.set_sequence_input(&m_seq);
    m_seq.set_recording(recording);
}

void seqedit::thru_change_callback(bool thru)
{
    m_perform.set_sequence_input(&m_seq);
    m_seq.set_thru(thru);
}

void seqedit::timeout()
{
    // Reads and clears the request in one step, so one request raises the window once and not at
    // each tick.
    if (std::exchange(m_seq.m_raise, false))
        raise();
    // The progress line moves with playback and is drawn at each tick, while the canvases are
    // redrawn in full only after an edit.
    m_seqroll.draw_progress_on_window();
    if (m_seq.is_dirty_edit())
        redraw_canvases();
}

bool seqedit::on_delete_event(GdkEventAny* /*event*/)
{
    // The call destroys this window, and with it the member that holds the function.
    const auto closed = m_closed;
    closed(*this);
    // Tells GTK that the event is dealt with. Its default handling would go on to destroy a window
    // that is already gone.
    return true;
}
