/*
 * Draws the piano roll: the rows and time grid, then an optional background pattern, then the
 * pattern being edited, with the play position as a mark on top. It also sets the ranges of both
 * scroll bars, which depend on the pattern's length, the zoom and the window's size. Ticks become
 * pixels by dividing by the zoom, and rows count down from the highest note.
 */
#include "ui/pattern_editor/seqroll.hpp"

#include "ui/common/pattern_reader.hpp"
#include "ui/pattern_editor/music_tables.hpp"
#include "ui/pattern_editor/note_rows.hpp"

#include <algorithm>
#include <utility>

namespace {

/// A note without a partner is drawn this long.
constexpr long c_lone_note_ticks = 8;
constexpr long c_face_height = 2;
// At this width a linked note still has a face one pixel wide: 4 - 1 - 2. A narrower note stays
// plain black, whether selected or not.
constexpr long c_min_width_for_face = 4;

/// The light bar inside a note's box. It is open on the side where the partner is missing.
rect face_of(rect box, draw_kind_e kind)
{
    // For a box 10 pixels wide the face takes 7 for a linked note, 8 for a lone note-off and 9 for
    // a lone note-on.
    const long left_edge = kind == e_draw_lone_off ? 0 : 1;
    const long right_edge = kind == e_draw_lone_on ? 0 : 2;
    return {box.x + left_edge, box.y + 1, box.width - left_edge - right_edge, c_face_height};
}

}  // namespace

seqroll::seqroll(perform& engine, sequence& pattern, seqkeys& keys, Gtk::Adjustment& hadjust,
                 Gtk::Adjustment& vadjust)
    : edit_canvas(pattern, hadjust, c_crossing_events | Gdk::SCROLL_MASK, c_note_row_height, 0),
      m_perform(engine), m_seqkeys(keys), m_vadjust(vadjust)
{
    follow(vadjust);
}

void seqroll::set_key(int key)
{
    m_key = key;
    redraw();
}

void seqroll::set_scale(c_music_scales scale)
{
    m_scale = scale;
    redraw();
}

void seqroll::set_background_sequence(std::optional<int> slot)
{
    m_background_slot = slot;
    redraw();
}

void seqroll::reset()
{
    update_sizes();
    redraw();
}

void seqroll::update_sizes()
{
    // The horizontal range is in ticks and the vertical one in rows, so the visible part is
    // converted to the same unit: pixels times zoom, and pixels divided by row height.
    set_scroll_range(m_hadjust, m_seq.get_length(), width() * zoom(), c_ticks_per_sixteenth);
    set_scroll_range(m_vadjust, c_note_rows, height() / c_note_row_height, c_rows_per_step);
}

void seqroll::on_size_allocate(Gtk::Allocation& allocation)
{
    // The base class goes first, so that the new ranges are worked out after it has handled the
    // new size.
    edit_canvas::on_size_allocate(allocation);
    update_sizes();
}

void seqroll::paint(painter& picture)
{
    picture.fill(color::white, whole());
    draw_rows(picture);
    // Lines on a multiple of the snap are darker. The snap is a divisor here and must not be 0.
    draw_time_grid(picture, color::dark_grey,
                   [&](long tick) { return tick % snap() == 0 ? color::dark_grey : color::grey; });
    // Without a background slot, -1 is looked up, and a null result skips this step. Drawing the
    // background first leaves the pattern's own notes on top.
    if (sequence* background = m_perform.get_sequence(m_background_slot.value_or(-1)))
        draw_events_on(picture, *background, true);
    draw_events_on(picture, m_seq, false);
}

void seqroll::draw_rows(painter& picture)
{
    // The top row is the highest note less the rows scrolled past, and each row further down is
    // one note lower.
    long note = c_note_rows - 1 - position_of(m_vadjust);
    for (long y = 0; y <= height(); y += c_note_row_height, --note) {
        picture.line(color::grey, {0, y}, {width(), y}, stroke::dotted);
        if (!in_scale(note, m_key, m_scale))
            picture.fill(color::grey, {0, y + 1, width(), c_note_row_height - 1});
    }
}

void seqroll::draw_events_on(painter& picture, sequence& pattern, bool as_background)
{
    for (const drawn_note& note : notes_in(pattern, visible_ticks())) {
        const long y = row_top_of(note.note) + c_note_inset - scroll_y();
        if (!within(y, 0, height()))
            continue;
        // Only a linked note has both ends. A short one can round down to no width at all, such as
        // 16 ticks at a zoom of 32, so the box is kept at least one pixel wide.
        const long ticks = note.kind == e_draw_linked ? note.end - note.start : c_lone_note_ticks;
        const rect box{x_of(note.start), y, std::max(ticks / zoom(), 1L), c_note_height};

        picture.fill(as_background ? color::dark_grey : color::black, box);
        if (!as_background && box.width >= c_min_width_for_face)
            picture.fill(note.selected ? color::orange : color::white, face_of(box, note.kind));
    }
}

void seqroll::draw_progress_on_window()
{
    // The stored x changes first, so redrawing the old column wipes the line there while
    // paint_marks draws it at its new place. While the position stays within one pixel, nothing is
    // drawn.
    const long old_x = std::exchange(m_progress_x, x_of(m_seq.get_last_tick()));
    if (old_x != m_progress_x)
        draw_marks(column(old_x), [this](painter& window) { paint_marks(window); });
}

void seqroll::paint_marks(painter& window)
{
    edit_canvas::paint_marks(window);
    // An x of 0 stands for no line, so none is shown at the very left edge.
    if (m_progress_x != 0)
        window.fill(color::black, column(m_progress_x));
}
