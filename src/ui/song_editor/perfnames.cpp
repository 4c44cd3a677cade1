/*
 * Draws the column of pattern names beside the song roll and handles the mouse on it. Painting and
 * touching up both end in draw_sequence(), which draws one row from the engine's present state. A
 * press records its slot, and the release of the right button opens the menu for that slot through
 * the seqmenu base class, whose redraw(int) is implemented here.
 */
#include "ui/song_editor/perfnames.hpp"

#include "base/text.hpp"
#include "ui/common/labels.hpp"

namespace {

// From the top left corner of a row.
constexpr rect c_set_strip{1, 0, 13, c_song_row_height};
constexpr rect c_name_field{15, 1, 129, c_song_row_height - 1};
// Covers the right end of the name field, as both stop at x 144. The field therefore has to be
// filled before the box is drawn.
constexpr rect c_mute_box{134, 0, 10, c_song_row_height};
constexpr long c_set_number_x = 2;
constexpr long c_text_x = 17;
constexpr int c_name_cells = 14;
constexpr long c_mute_letter_x = 137;
constexpr long c_first_line = 2;
constexpr long c_second_line = 12;

}  // namespace

perfnames::perfnames(perform& engine, Gtk::Adjustment& vadjust)
    : canvas(c_click_events | Gdk::SCROLL_MASK, exposure::repaints), seqmenu(engine),
      m_rows(vadjust)
{
    set_size_request(c_song_names_width, 100);
    follow(vadjust);
}

// Asks about the rows in view and repaints just those that have changed, which is cheap enough for
// the song editor's timer.
void perfnames::redraw_dirty_sequences()
{
    m_rows.for_each_row(height(), [this](int slot) {
        if (m_perform.is_dirty_names(slot))
            redraw(slot);
    });
}

void perfnames::redraw(int slot)
{
    touch_up(m_rows.band_of(slot, width()),
             [&](painter& picture) { draw_sequence(picture, slot); });
}

void perfnames::paint(painter& picture)
{
    m_rows.for_each_row(height(), [&](int slot) { draw_sequence(picture, slot); });
}

void perfnames::draw_sequence(painter& picture, int slot)
{
    const rect band = m_rows.band_of(slot, width());
    const long y = band.y;
    // Rows past the last slot are plain grey. The first of them is filled with black and then with
    // grey one pixel lower, which leaves a black line on top.
    if (slot >= c_slots) {
        picture.fill(slot == c_slots ? color::black : color::grey, band);  // Closes the last row.
        picture.fill(color::grey, band.shifted(0, 1));
        return;
    }

    picture.fill(color::black, band);
    // The first slot of a set carries the set's number, counted from 0; the others get a white
    // strip.
    if (slot % c_slots_per_set == 0)
        picture.text({c_set_number_x, y + c_first_line}, formatted("%2d", slot / c_slots_per_set),
                     font::Color::white_on_black);
    else
        picture.fill(color::white, c_set_strip.shifted(0, y));

    const sequence* pattern = m_perform.get_sequence(slot);
    picture.fill(pattern != nullptr ? color::white : color::grey, c_name_field.shifted(0, y));
    if (pattern == nullptr)
        return;

    // The name is fitted to 14 cells and padded to the same width, so the channel numbers line up.
    // Channels are stored from 0 and shown from 1.
    const std::string name = font_text(pattern->get_name(), c_name_cells);
    picture.text({c_text_x, y + c_first_line}, formatted("%-*s   %2d", c_name_cells, name.c_str(),
                                                         pattern->get_midi_channel() + 1));
    picture.text({c_text_x, y + c_second_line}, pattern_summary(*pattern));

    const bool muted = pattern->get_song_mute();
    if (muted)
        picture.fill(color::black, c_mute_box.shifted(0, y));
    else
        picture.outline(color::black, c_mute_box.shifted(0, y));
    picture.text({c_mute_letter_x, y + c_first_line}, "M",
                 muted ? font::Color::white_on_black : font::Color::black_on_white);
}

bool perfnames::on_button_press_event(GdkEventButton* event)
{
    // Recorded for any button, since the release handler needs it even when the slot is empty.
    m_current_seq = m_rows.slot_at(position_of(event).y);
    sequence* pattern = m_perform.get_sequence(m_current_seq);
    // Repeated presses are left out, or a double click would flip the mute once more than the
    // button went down.
    if (event->button == c_left_button && !is_repeated_press(event) && pattern != nullptr) {
        pattern->set_song_mute(!pattern->get_song_mute());
        redraw();
    }
    return true;
}

bool perfnames::on_button_release_event(GdkEventButton* event)
{
    // Uses the slot of the press, so the menu stays with that row even if the pointer has moved
    // before the release.
    if (event->button == c_right_button)
        popup_menu(m_current_seq);
    return false;
}

bool perfnames::on_scroll_event(GdkEventScroll* event)
{
    m_rows.scroll(event);
    return true;
}
