#include "ui/main_window/mainwid.hpp"

#include "base/globals.hpp"
#include "ui/common/input.hpp"
#include "ui/common/labels.hpp"
#include "ui/common/pattern_reader.hpp"

#include <utility>

namespace {

constexpr int c_column_pitch = c_slot_width + c_slot_gap;
constexpr int c_row_pitch = c_slot_height + c_slot_gap;

// From the top left corner of a slot.
constexpr rect c_frame{0, 0, c_slot_width, c_slot_height};
constexpr rect c_field{1, 1, c_slot_width - 2, c_slot_height - 2};
/// Erased from an empty slot's frame, which leaves a pair of square brackets.
constexpr rect c_between_brackets{4, 0, c_slot_width - 8, c_slot_height};
constexpr rect c_miniature_box{3, 16, 81, 27};
constexpr rect c_note_area{5, 18, 78, 24};
constexpr point c_name{6, 4};
constexpr std::size_t c_name_cells = 13;
constexpr point c_summary{6, 46};

/// A part of a slot's picture, in the grid's coordinates. The slots run down the columns.
rect in_slot(int slot, rect part)
{
    return part.shifted(slot / c_grid_rows % c_grid_cols * c_column_pitch,
                        slot % c_grid_rows * c_row_pitch);
}

long note_row(int above_lowest, int span)
{
    return c_note_area.height - 1 - (above_lowest + 1) * c_note_area.height / (span + 2);
}

/// The colour of a pattern's notes and play marker.
color note_ink(const sequence& pattern)
{
    return pattern.get_playing() && !pattern.get_queued() ? color::white : color::black;
}

}  // namespace

mainwid::mainwid(perform& engine)
    : canvas(c_click_events | Gdk::BUTTON_MOTION_MASK | Gdk::KEY_PRESS_MASK), seqmenu(engine)
{
    set_can_focus();
    set_size_request(c_grid_cols * c_column_pitch - c_slot_gap, c_grid_rows * c_row_pitch);

    // Once a dialog or another program takes the pointer, the drag's release will never come.
    signal_grab_notify().connect([this](bool unshadowed) {
        if (!unshadowed)
            cancel_drag();
    });
    signal_grab_broken_event().connect([this](GdkEventGrabBroken* /*event*/) {
        cancel_drag();
        return false;
    });
}

void mainwid::on_realize()
{
    canvas::on_realize();
    // The grid is the first canvas on the screen, so every other one finds the font loaded.
    p_font_renderer->init(get_window());
}

void mainwid::set_screenset(int set)
{
    m_screenset = set;
    m_perform.set_offset(set);
    redraw();
}

void mainwid::update_markers(long tick)
{
    for (int slot = first_slot(); slot < first_slot() + c_slots_per_set; ++slot) {
        if (m_perform.is_dirty_main(slot))
            redraw(slot);
        if (m_perform.is_active(slot))
            draw_marker_on_sequence(slot, tick);
    }
}

void mainwid::redraw(int slot)
{
    if (slot / c_slots_per_set != m_screenset)
        return;
    touch_up(in_slot(slot, c_frame),
             [&](painter& picture) { draw_sequence_on_pixmap(picture, slot); });
    m_marker_shown.reset(slot % c_slots_per_set);
}

void mainwid::paint(painter& picture)
{
    picture.fill(color::backdrop, whole());
    for (int slot = first_slot(); slot < first_slot() + c_slots_per_set; ++slot)
        draw_sequence_on_pixmap(picture, slot);
}

void mainwid::paint_marks(painter& /*window*/)
{
    m_marker_shown.reset();  // The next update puts them back.
}

void mainwid::draw_sequence_on_pixmap(painter& picture, int slot)
{
    const rect frame = in_slot(slot, c_frame);
    picture.fill(color::black, frame);
    sequence* pattern = m_perform.get_sequence(slot);
    if (pattern == nullptr) {
        picture.fill(color::backdrop, in_slot(slot, c_between_brackets));
        picture.fill(color::backdrop, in_slot(slot, c_field));
        return;
    }

    const bool playing = pattern->get_playing();
    const auto text_ink = playing ? font::Color::white_on_black : font::Color::black_on_white;
    picture.fill(playing ? color::black : color::white, in_slot(slot, c_field));
    picture.text({frame.x + c_name.x, frame.y + c_name.y},
                 font_text(pattern->get_name(), c_name_cells), text_ink);
    picture.text({frame.x + c_summary.x, frame.y + c_summary.y}, pattern_summary(*pattern),
                 text_ink);

    if (pattern->get_queued())
        picture.fill(color::grey, in_slot(slot, c_miniature_box));
    picture.outline(note_ink(*pattern), in_slot(slot, c_miniature_box));

    const rect area = in_slot(slot, c_note_area);
    std::vector<dash> notes = miniature(*pattern, area.width, note_row);
    for (dash& note : notes)
        note = {area.y + note.y, area.x + note.x1, area.x + note.x2};
    picture.dashes(note_ink(*pattern), notes);
}

void mainwid::draw_marker_on_sequence(int slot, long tick)
{
    const sequence& pattern = *m_perform.get_sequence(slot);
    const long length = pattern.get_length();
    const long position = wrap(tick - pattern.get_trigger_offset(), length);
    rect marker = in_slot(slot, c_note_area).shifted(position * c_note_area.width / length, 0);
    marker.width = 1;

    const int place = slot % c_slots_per_set;
    if (m_marker_shown[place] && m_markers[place].x == marker.x)
        return;
    draw_marks(std::exchange(m_markers[place], marker),
               [&](painter& window) { window.fill(note_ink(pattern), marker); });
    m_marker_shown.set(place);
}

int mainwid::seq_from_xy(point at) const
{
    // The first pixel of a gap still counts for the slot before it.
    const long column = at.x / c_column_pitch;
    const long row = at.y / c_row_pitch;
    if (at.x < 0 || column >= c_grid_cols || at.x % c_column_pitch > c_slot_width)
        return -1;
    if (at.y < 0 || row >= c_grid_rows || at.y % c_row_pitch > c_slot_height)
        return -1;
    return static_cast<int>(first_slot() + column * c_grid_rows + row);
}

bool mainwid::on_button_press_event(GdkEventButton* event)
{
    grab_focus();
    if (event->button == c_left_button) {
        cancel_drag();
        if (const int slot = seq_from_xy(position_of(event)); slot >= 0)
            m_pressed_slot = slot;
    }
    return true;
}

bool mainwid::on_motion_notify_event(GdkEventMotion* event)
{
    if (m_pressed_slot && !m_drag && seq_from_xy(position_of(event)) != *m_pressed_slot)
        lift(*m_pressed_slot);
    return true;
}

bool mainwid::on_button_release_event(GdkEventButton* event)
{
    const int slot = seq_from_xy(position_of(event));
    if (event->button == c_left_button) {
        m_pressed_slot.reset();
        if (m_drag) {
            drop(slot);
        } else if (m_perform.is_active(slot)) {
            m_perform.sequence_playing_toggle(slot);
            redraw(slot);
        }
    } else if (event->button == c_right_button && slot >= 0) {
        cancel_drag();  // The menu could fill the slot that the pattern came from.
        popup_menu(slot);
    }
    return true;
}

void mainwid::lift(int slot)
{
    if (!m_perform.is_active(slot) || m_perform.is_sequence_in_edit(slot))
        return;
    m_drag = {slot, std::make_unique<sequence>(*m_perform.get_sequence(slot))};
    m_perform.delete_sequence(slot);
    redraw(slot);
}

/// Puts the dragged pattern into `slot` if that is free, and otherwise back where it came from.
void mainwid::drop(int slot)
{
    const bool free =
        slot >= 0 && !m_perform.is_active(slot) && !m_perform.is_sequence_in_edit(slot);
    const int target = free ? slot : m_drag->from;
    // Should its own slot have been filled meanwhile, any empty one is better than losing it.
    for (const int first : {target, 0}) {
        if (m_drag->pattern)
            m_perform.add_sequence(std::move(m_drag->pattern), first);
    }
    m_drag.reset();
    redraw(target);
}

void mainwid::cancel_drag()
{
    m_pressed_slot.reset();
    if (m_drag)
        drop(-1);
}
