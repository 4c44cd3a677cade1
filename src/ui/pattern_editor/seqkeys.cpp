/*
 * Draws the keyboard, plays notes on it with the mouse and marks the key in the pointer's row.
 * Button, motion and leave events all go through sound(), which keeps at most one note sounding
 * and remembers which. The hint is drawn separately as a mark, so moving the pointer doesn't
 * repaint the keys. The vertical adjustment is shared, which keeps the keys level with the rows of
 * the piano roll.
 */
#include "ui/pattern_editor/seqkeys.hpp"

#include "base/text.hpp"
#include "ui/pattern_editor/music_tables.hpp"
#include "ui/pattern_editor/note_rows.hpp"

#include <cstdlib>
#include <utility>

namespace {

constexpr rect c_keyboard{0, 0, 36, c_all_rows_height + 1};
constexpr rect c_label_area{1, 1, 19, c_all_rows_height - 1};
// From the top left corner of a note's row.
constexpr rect c_white_key{21, 1, 14, c_note_row_height - 1};
constexpr rect c_black_key{21, c_note_inset, 13, c_note_height};
constexpr point c_label{2, -1};

/// Middle C is in octave 4. The label has no room for the lowest octave's minus sign.
int octave_of(int note)
{
    // Note 60 gives 60 / 12 - 1 = 4. Note 0 gives -1, which is shown as 1.
    return std::abs(note / c_semitones_per_octave - 1);
}

}  // namespace

seqkeys::seqkeys(sequence& pattern, Gtk::Adjustment& vadjust)
    : canvas(c_pointer_events | c_crossing_events | Gdk::SCROLL_MASK), m_seq(pattern),
      m_vadjust(vadjust)
{
    set_size_request(c_keyboard.width + 1, 10);
    follow(vadjust);
}

seqkeys::~seqkeys()
{
    // A key may still be held when the window goes, and its note would otherwise sound on. The
    // pattern must therefore outlive this widget.
    stop_keying();
}

void seqkeys::set_key(int key)
{
    m_key = key;
    redraw();
}

void seqkeys::set_hint_key(int note)
{
    // The exchange stores the new hint and yields the old one, so the old key's box is redrawn
    // while paint_marks already sees the new key.
    const rect old_hint = key_box(std::exchange(m_hint_key, note));
    draw_marks(old_hint, [this](painter& window) { paint_marks(window); });
}

void seqkeys::set_hint_state(bool shown)
{
    m_hint_state = shown;
    if (!shown)
        set_hint_key(-1);
}

void seqkeys::paint(painter& picture)
{
    // Scrolling down moves the whole keyboard up. The black fill below shows through as the lines
    // between the white keys, which start one pixel into their rows.
    const long top = -scroll_y_of(m_vadjust);
    picture.fill(color::backdrop, whole());
    picture.fill(color::black, c_keyboard.shifted(0, top));
    picture.fill(color::white, c_label_area.shifted(0, top));
    for (int note = c_note_rows - 1; note >= 0; --note)
        draw_key(picture, note);
}

void seqkeys::draw_key(painter& picture, int note)
{
    const long y = row_top_of(note) - scroll_y_of(m_vadjust);
    picture.fill(color::white, c_white_key.shifted(0, y));
    // The notes outside C major are the black keys, whatever key the editor is set to.
    if (!in_scale(note, 0, c_scale_major))
        picture.fill(color::black, key_box(note));
    if (note % c_semitones_per_octave == m_key)
        picture.text({c_label.x, y + c_label.y},
                     formatted("%2s%1d", c_key_text[m_key], octave_of(note)));
}

void seqkeys::paint_marks(painter& window)
{
    // The hint is -1 when the pointer is on no key, and the range test then draws nothing.
    if (m_hint_state && within(m_hint_key, 0, c_max_midi_value))
        window.fill(color::grey, key_box(m_hint_key));
}

rect seqkeys::key_box(int note) const
{
    return c_black_key.shifted(0, row_top_of(note) - scroll_y_of(m_vadjust));
}

std::optional<int> seqkeys::convert_y(long window_y) const
{
    const long y = window_y + scroll_y_of(m_vadjust);
    return within(y, 0, c_all_rows_height - 1) ? std::optional{note_of_y(y)} : std::nullopt;
}

/// Makes `note` the one that sounds.
void seqkeys::sound(std::optional<int> note)
{
    // Moving within one key ends here, so the note isn't struck again with each motion event.
    // Otherwise the old note is ended before the new one starts.
    if (note == m_keying_note)
        return;
    if (m_keying_note)
        m_seq.play_note_off(*m_keying_note);
    m_keying_note = note;
    if (note)
        m_seq.play_note_on(*note);
}

void seqkeys::stop_keying()
{
    // Clearing the flag keeps later motion from sounding notes. Calling this with nothing sounding
    // is harmless, since sound() then returns at once.
    m_keying = false;
    sound(std::nullopt);
}

bool seqkeys::on_button_press_event(GdkEventButton* event)
{
    if (event->button == c_left_button && !is_repeated_press(event)) {
        m_keying = true;
        sound(convert_y(position_of(event).y));
    }
    return true;
}

bool seqkeys::on_button_release_event(GdkEventButton* event)
{
    if (event->button == c_left_button)
        stop_keying();
    return true;
}

bool seqkeys::on_motion_notify_event(GdkEventMotion* event)
{
    const std::optional<int> note = convert_y(position_of(event).y);
    set_hint_key(note.value_or(-1));
    // Dragging slides from key to key. Above or below the keyboard `note` is empty, which silences
    // the last key until the pointer is back on one.
    if (m_keying)
        sound(note);
    return false;
}

bool seqkeys::on_scroll_event(GdkEventScroll* event)
{
    scroll_by_wheel(m_vadjust, event, c_rows_per_wheel_turn);
    return true;
}

bool seqkeys::on_enter_notify_event(GdkEventCrossing* /*event*/)
{
    set_hint_state(true);
    return false;
}

bool seqkeys::on_leave_notify_event(GdkEventCrossing* /*event*/)
{
    // Leaving ends the playing even with the button down. Coming back with it still held stays
    // silent, as only a new press sets the flag.
    stop_keying();
    set_hint_state(false);
    return true;
}
