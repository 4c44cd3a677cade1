/*
 * Turns glyphs drawn as text into two XPM images while compiling. The glyph bands are checked
 * first, then make_sheet() rules a grid and draws 256 glyphs into it, and make_xpm() lists the
 * header lines and pixel rows as pointers. A wrong drawing therefore stops the build and costs
 * nothing at run time.
 */
#include "ui/common/font_sheets.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

/// The pixel rows of glyphs drawn side by side, one space apart.
using glyph_band = std::array<std::string_view, c_glyph_height>;
constexpr std::size_t c_band_pitch = c_glyph_width + 1;

#include "ui/common/font_glyphs.inc"

// Checks the length of each row and each of its characters. Sixteen glyphs need 16 * 7 - 1 = 111
// characters, as no gap follows the last one.
constexpr bool holds_glyphs(const glyph_band& band, std::size_t count)
{
    for (const std::string_view row : band) {
        if (row.size() != count * c_band_pitch - 1)
            return false;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const bool is_gap = x % c_band_pitch == c_glyph_width;
            if (is_gap ? row[x] != ' ' : row[x] != '#' && row[x] != '.')
                return false;
        }
    }
    return true;
}

constexpr bool fills_sheet_row(const glyph_band& band)
{
    return holds_glyphs(band, c_sheet_cells_per_side);
}

static_assert(std::size(c_glyphs) == c_sheet_cells_per_side &&
                  std::all_of(std::begin(c_glyphs), std::end(c_glyphs), fills_sheet_row) &&
                  holds_glyphs(c_black_only_glyphs, std::size(c_black_only_codes)),
              "font_glyphs.inc: a glyph is missing or is not 6 x 10 of '#' and '.'");

// The extra one is the closing grid line: 16 * 9 + 1 = 145 wide and 16 * 13 + 1 = 209 high. The
// XPM headers below repeat these numbers and must change with them.
constexpr int c_sheet_width = c_sheet_cells_per_side * c_sheet_cell_width + 1;
constexpr int c_sheet_height = c_sheet_cells_per_side * c_sheet_cell_height + 1;
constexpr char c_ink = '.';

/// The pixels of a sheet, as the zero-terminated rows of an XPM image.
struct sheet {
    char paper;
    // One column wider than the image. It stays zero and so ends each row as a C string.
    char rows[c_sheet_height][c_sheet_width + 1]{};

    constexpr void rule_grid()
    {
        for (int y = 0; y < c_sheet_height; ++y)
            for (int x = 0; x < c_sheet_width; ++x)
                rows[y][x] =
                    x % c_sheet_cell_width == 0 || y % c_sheet_cell_height == 0 ? c_ink : paper;
    }

    constexpr void draw_glyph(unsigned char code, const glyph_band& band, std::size_t index)
    {
        for (int y = 0; y < c_glyph_height; ++y) {
            const char* art = &band[y][index * c_band_pitch];
            char* pixels = &rows[glyph_y(code) + y][glyph_x(code)];
            for (int x = 0; x < c_glyph_width; ++x)
                pixels[x] = art[x] == '#' ? c_ink : paper;
        }
    }
};

constexpr sheet make_sheet(char paper)
{
    sheet result{paper};
    result.rule_grid();
    // Counts through all 256 codes, band by band; the step after 255 wraps to 0 and is not used.
    unsigned char code = 0;
    for (const glyph_band& band : c_glyphs)
        for (std::size_t i = 0; i < c_sheet_cells_per_side; ++i)
            result.draw_glyph(code++, band, i);
    return result;
}

// Redraws some cells over the common glyphs. Entry i of the codes belongs to glyph i of the band.
constexpr sheet with_black_only_glyphs(sheet result)
{
    for (std::size_t i = 0; i < std::size(c_black_only_codes); ++i)
        result.draw_glyph(c_black_only_codes[i], c_black_only_glyphs, i);
    return result;
}

// The result points into `pixels`, which must therefore have static storage, as both sheets below
// do.
template <typename... Lines>
constexpr auto make_xpm(const sheet& pixels, Lines... header)
{
    std::array<const char*, sizeof...(header) + c_sheet_height> xpm{header...};
    std::copy_n(pixels.rows, c_sheet_height, xpm.begin() + sizeof...(header));
    return xpm;
}

constexpr sheet c_black_sheet = with_black_only_glyphs(make_sheet('+'));
constexpr sheet c_white_sheet = make_sheet(' ');
constexpr auto c_black_xpm =
    make_xpm(c_black_sheet, "145 209 3 1", "  c None", ". c #000000", "+ c #FFFFFF");
constexpr auto c_white_xpm = make_xpm(c_white_sheet, "145 209 2 1", "  c #000000", ". c #FFFFFF");

}  // namespace

// The extern declaration in the header gives these external linkage, which constexpr alone would
// not.
constexpr const char* const* font_b_xpm = c_black_xpm.data();
constexpr const char* const* font_w_xpm = c_white_xpm.data();
