#pragma once

// The pitch axis that the piano roll and the keyboard column share. A "virtual" y counts pixels
// from the top of the highest note's row.

#include "ui/common/input.hpp"

constexpr int c_note_row_height = 8;
constexpr int c_note_rows = 128;
constexpr int c_all_rows_height = c_note_rows * c_note_row_height;

/// The notes in the roll and the black keys sit this far under their row's top line.
constexpr int c_note_inset = 2;
constexpr int c_note_height = 5;

/// How far the scrollbar's arrows and the wheel scroll.
constexpr int c_rows_per_step = 12;
constexpr int c_rows_per_wheel_turn = 2;

constexpr int note_of_y(long virtual_y)
{
    return static_cast<int>((c_all_rows_height - 1 - virtual_y) / c_note_row_height);
}

constexpr long row_top_of(long note)
{
    return (c_note_rows - 1 - note) * c_note_row_height;
}

/// The virtual y at the top of the view.
inline long scroll_y_of(const Gtk::Adjustment& vadjust)
{
    return position_of(vadjust) * c_note_row_height;
}
