#pragma once

/// The font as XPM images, black on white and white on black: a ruled grid of 16 x 16 cells, one
/// for each byte value of Latin-1.
extern const char* const* const font_b_xpm;
extern const char* const* const font_w_xpm;

inline constexpr int c_glyph_width = 6;
inline constexpr int c_glyph_height = 10;

inline constexpr int c_sheet_cells_per_side = 16;
/// From a cell's grid line to its glyph: the line itself and one pixel of background.
inline constexpr int c_sheet_glyph_inset = 2;
inline constexpr int c_sheet_cell_width = 9;
inline constexpr int c_sheet_cell_height = 13;

/// The left edge of a byte's glyph in either sheet.
constexpr int glyph_x(unsigned char code)
{
    return code % c_sheet_cells_per_side * c_sheet_cell_width + c_sheet_glyph_inset;
}

/// The top edge of a byte's glyph in either sheet.
constexpr int glyph_y(unsigned char code)
{
    return code / c_sheet_cells_per_side * c_sheet_cell_height + c_sheet_glyph_inset;
}
