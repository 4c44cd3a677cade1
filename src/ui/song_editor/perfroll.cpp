/*
 * Draws the arrangement: a grid, the triggers of each visible slot as boxes, the pattern's notes
 * in miniature inside them, and the play line on top. A full paint first builds the background
 * strip for one row, and draw_row() then copies it and draws the triggers over it. Single rows can
 * be redrawn from the same strip when a pattern changes. Positions in song ticks become pixels
 * through m_time and column_of(), and the scroll ranges follow from the roll's length and the
 * canvas size.
 */
#include "ui/song_editor/perfroll.hpp"

#include "ui/common/pattern_reader.hpp"

#include <utility>

namespace {

constexpr long c_spare_length = 256 * c_song_scroll_unit;
constexpr long c_length_increment = 32 * c_song_scroll_unit;

constexpr long c_box_height = 20;
constexpr long c_handle_size = 3;
// From the top left corner of a trigger's box, or of a pass within it.
constexpr rect c_pass_mark{0, 4, 1, 12};
constexpr long c_lowest_note_y = 17;
constexpr long c_note_area_height = 16;

/// A box and its handles reach this many pixels beyond the trigger's own ticks at most.
constexpr long c_overhang = 4;

// Places a note by its height above the pattern's lowest one. With a span of 6, the lowest note is
// at 17, one 3 higher at 17 - 48 / 8 = 11, and the top one at 5. The 2 added to the span keeps the
// divisor above zero when all notes have the same pitch.
long note_row(int above_lowest, int span)
{
    return c_lowest_note_y - c_note_area_height * above_lowest / (span + 2);
}

}  // namespace

perfroll::perfroll(perform& engine, Gtk::Adjustment& hadjust, Gtk::Adjustment& vadjust)
    : canvas(c_pointer_events | Gdk::KEY_PRESS_MASK | Gdk::SCROLL_MASK, exposure::repaints),
      m_perform(engine), m_hadjust(hadjust), m_time(hadjust), m_rows(vadjust)
{
    set_can_focus();
    set_size_request(10, 10);
    follow(hadjust);
    follow(vadjust);
}

void perfroll::set_guides(long snap, long measure, long beat)
{
    m_snap_ticks = snap;
    m_measure_ticks = measure;
    m_beat_ticks = beat;
    redraw();
}

// Rounds down to whole scroll units and adds 256: a song that ends at 10.5 units gets a roll of
// 266. This also undoes earlier calls of increment_size().
void perfroll::init_before_show()
{
    m_roll_length = round_down(m_perform.get_max_trigger(), c_song_scroll_unit) + c_spare_length;
    update_sizes();
}

void perfroll::increment_size()
{
    m_roll_length += c_length_increment;
    update_sizes();
}

// The horizontal range is counted in scroll units, and the page is the number of units that fit
// the width. It has to be set again whenever the length or the width changes.
void perfroll::update_sizes()
{
    set_scroll_range(m_hadjust, m_roll_length / c_song_scroll_unit,
                     width() * c_song_ticks_per_pixel / c_song_scroll_unit, 1);
    m_rows.fit(height());
}

void perfroll::on_size_allocate(Gtk::Allocation& allocation)
{
    canvas::on_size_allocate(allocation);
    update_sizes();
}

void perfroll::paint(painter& picture)
{
    // One measure is drawn once and then copied along the strip, and the strip is copied into each
    // row. It is made again at each paint, as it depends on the scroll position, the width and the
    // grid; redraw_row() relies on what the last paint left here.
    const rect tile_area{0, 0, c_song_tile_width, c_song_row_height};
    const auto tile = make_image(tile_area.width, tile_area.height,
                                 [this](painter& p) { fill_background_pixmap(p); });
    // Each copy covers what the one before it has beyond its own measure.
    m_background = make_image(width(), c_song_row_height, [&](painter& row) {
        row.fill(color::white, {0, 0, width(), c_song_row_height});
        m_time.for_each_measure(m_measure_ticks, width(), [&](long /*measure*/, long x) {
            row.copy(tile, tile_area, {x, 0});
        });
    });
    m_rows.for_each_row(height(), [&](int slot) { draw_row(picture, slot); });
}

/// The grid of one measure. Beats shorter than an eighth note get one line per quarter note.
void perfroll::fill_background_pixmap(painter& tile) const
{
    tile.fill(color::white, {0, 0, c_song_tile_width, c_song_row_height});
    tile.line(color::grey, {0, 0}, {c_song_tile_width, 0}, stroke::dotted);
    // Also keeps the lines apart: with sixteenth-note beats the step becomes a quarter note, with
    // eighth-note beats it stays an eighth.
    const long step = m_beat_ticks >= c_ticks_per_quarter / 2 ? m_beat_ticks : c_ticks_per_quarter;
    for (long tick = 0; tick < m_measure_ticks; tick += step) {
        const long x = tick / c_song_ticks_per_pixel;
        tile.line(color::grey, {x, 0}, {x, c_song_row_height},
                  tick == 0 ? stroke::solid : stroke::dotted);
    }
}

void perfroll::draw_row(painter& picture, int slot)
{
    const rect band = m_rows.band_of(slot, width());
    picture.copy(m_background, {0, 0, band.width, band.height}, {0, band.y});
    // One pixel down, so that the boxes leave the dotted line at the top of the row visible.
    if (sequence* pattern = m_perform.get_sequence(slot))
        draw_sequence_on(picture, *pattern, band.y + 1);
}

/// The pixel column that holds a tick, however far to the left of the view it lies.
long perfroll::column_of(long tick) const
{
    return tick / c_song_ticks_per_pixel + m_time.x_of(0);
}

void perfroll::draw_sequence_on(painter& picture, sequence& pattern, long y)
{
    // Widened by the overhang on both sides, so that a trigger just outside the view still gets
    // the part of its box or handles that reaches in.
    const std::vector<trigger> triggers =
        triggers_in(pattern, {m_time.tick_at(-c_overhang), m_time.tick_at(width() + c_overhang)});
    if (triggers.empty())
        return;
    const long length = pattern.get_length();
    // Worked out once per pattern and reused for all its triggers and passes; the x values count
    // from the start of a pass.
    const std::vector<dash> notes = miniature(pattern, length / c_song_ticks_per_pixel, note_row);

    for (const trigger& placed : triggers) {
        if (placed.m_tick_end <= 0)
            continue;
        const long x = column_of(placed.m_tick_start);
        // The column of the last tick belongs to the box, hence the 1: columns 10 to 25 make a
        // width of 16.
        const rect box{x, y, column_of(placed.m_tick_end) - x + 1, c_box_height};
        const rect handle{x, y, c_handle_size, c_handle_size};

        picture.fill(placed.m_selected ? color::grey : color::white, box);
        picture.outline(color::black, box);
        picture.outline(color::black, handle);
        // The first handle sits in the top left corner, this one in the bottom right.
        picture.outline(color::black,
                        handle.shifted(box.width - c_handle_size, box.height - c_handle_size));
        draw_passes(picture, placed, box, length, notes);
    }
}

/// Draws the pattern's notes into a trigger's box, once for each pass through it that is in view.
void perfroll::draw_passes(painter& picture, const trigger& placed, rect box, long length,
                           const std::vector<dash>& notes)
{
    // Notes are cut to the box and to the view, with one pixel to spare on the left, so that
    // far-off coordinates are not passed on to the drawing calls.
    const long left = std::max(box.x, -1L);
    const long right = std::min(box.x + box.width, width());

    // Starts one length early to catch a pass that is already under way when the trigger begins.
    // With length 100, start 250 and offset 70 this gives 200 + 70 - 100 = 170, and that pass
    // fills 250 to 269.
    long pass = round_down(placed.m_tick_start, length) + placed.m_offset % length - length;
    // Skips the whole passes left of the view. If the view began at tick 1000, 830 would be
    // rounded down to 800, and drawing would start with the pass at 970.
    pass += round_down(std::max(m_time.tick_at(-c_overhang) - pass, 0L), length);

    std::vector<dash> shown;
    for (; pass < placed.m_tick_end && column_of(pass) <= right; pass += length) {
        const long x = column_of(pass);
        // Marks where the pattern starts over inside the box; a pass that begins with the trigger
        // or before it needs no mark.
        if (pass > placed.m_tick_start)
            picture.fill(color::light_grey, c_pass_mark.shifted(x, box.y));

        shown.clear();
        for (const dash& note : notes) {
            const dash cut{box.y + note.y, std::max(x + note.x1, left),
                           std::min(x + note.x2, right)};
            // Drops notes that lie wholly outside the limits. Equal ends are kept, as such a note
            // is still one pixel wide.
            if (cut.x1 <= cut.x2)
                shown.push_back(cut);
        }
        picture.dashes(color::black, shown);
    }
}

// Repainting the row wipes the play line there, so the marks are drawn again. The line has not
// moved, so no old column is given.
void perfroll::redraw_row(int slot)
{
    touch_up(m_rows.band_of(slot, width()), [&](painter& picture) { draw_row(picture, slot); });
    draw_marks({}, [this](painter& window) { paint_marks(window); });
}

void perfroll::redraw_dirty_sequences()
{
    m_rows.for_each_row(height(), [this](int slot) {
        if (m_perform.is_dirty_perf(slot))
            redraw_row(slot);
    });
}

void perfroll::draw_progress()
{
    // Stores the new tick and yields the old one. Both are converted with the present scroll
    // position, and nothing is drawn while they fall on the same pixel.
    const long old_x = m_time.x_of(std::exchange(m_progress_tick, m_perform.m_current_tick));
    if (old_x != m_time.x_of(m_progress_tick))
        draw_marks(column(old_x), [this](painter& window) { paint_marks(window); });
}

void perfroll::paint_marks(painter& window)
{
    window.fill(color::black, column(m_time.x_of(m_progress_tick)));
}
