/*
 * Checks the picture data that the interface draws with: icons and two font sheets, given as
 * arrays of XPM strings. An image parses such an array once, and the tests then look up single
 * pixels through colour(). For the fonts, glyph() reduces a cell to a string of ink and paper, so
 * that two sheets with opposite colours can be compared as text.
 */
#include "ui/common/font_sheets.hpp"
#include "ui/common/icons.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// An XPM image of the expected size. Reading a pixel that is missing or has no colour throws.
class image {
public:
    // The image keeps views into the XPM strings and copies none of them, so the array must
    // outlive it.
    image(const char* const* xpm, int width, int height)
    {
        int stated_width = 0;
        int stated_height = 0;
        int colours = 0;
        int chars_per_pixel = 0;
        // Each xpm++ uses up one string: after the header and the colour entries, xpm stands at
        // the first row of pixels.
        std::istringstream{*xpm++} >> stated_width >> stated_height >> colours >> chars_per_pixel;
        EXPECT_EQ(stated_width, width);
        EXPECT_EQ(stated_height, height);
        EXPECT_EQ(chars_per_pixel, 1);
        for (int i = 0; i < colours; ++i) {
            const std::string_view entry = *xpm++;
            // In an entry such as "X c #000000" the pixel's character is at 0, " c " at 1 to 3,
            // and the colour starts at 4.
            EXPECT_EQ(entry.substr(1, 3), " c ");
            m_colours[entry[0]] = entry.substr(4);
        }
        m_rows.assign(xpm, xpm + stated_height);
        for (const std::string_view row : m_rows)
            EXPECT_EQ(std::ssize(row), width) << row;
    }

    std::string_view colour(int x, int y) const { return m_colours.at(m_rows.at(y).at(x)); }

private:
    std::map<char, std::string_view> m_colours;
    std::vector<std::string_view> m_rows;
};

// Sixteen cells of 9 by 13 pixels each way, plus a closing line: 16 * 9 + 1 = 145 and 16 * 13 + 1
// = 209.
constexpr int c_sheet_width = 145;
constexpr int c_sheet_height = 209;
constexpr std::string_view c_black = "#000000";
constexpr std::string_view c_white = "#FFFFFF";

/// A glyph's pixels row after row, '#' for ink.
std::string glyph(const image& sheet, int code)
{
    // The corner lies on a ruled line, which has the colour of the ink on either sheet.
    const std::string_view ink = sheet.colour(0, 0);
    const auto byte = static_cast<unsigned char>(code);
    std::string pixels;
    for (int y = 0; y < c_glyph_height; ++y)
        for (int x = 0; x < c_glyph_width; ++x)
            pixels += sheet.colour(glyph_x(byte) + x, glyph_y(byte) + y) == ink ? '#' : '.';
    return pixels;
}

void expect_ruled_grid(const image& sheet, std::string_view ink, std::string_view paper)
{
    for (int y = 0; y < c_sheet_height; ++y) {
        for (int x = 0; x < c_sheet_width; ++x) {
            const bool on_line = x % 9 == 0 || y % 13 == 0;
            // The glyph box is 6 by 10 pixels, at columns 2 to 7 and rows 2 to 11 of a cell. The
            // margin between box and ruling must be paper.
            const bool in_glyph = x % 9 >= 2 && x % 9 < 8 && y % 13 >= 2 && y % 13 < 12;
            const std::string_view colour = sheet.colour(x, y);
            ASSERT_TRUE(colour == (on_line ? ink : paper) || (in_glyph && colour == ink))
                << colour << " at " << x << ", " << y;
        }
    }
}

class FontSheets : public testing::Test {
protected:
    const image m_black{font_b_xpm, c_sheet_width, c_sheet_height};
    const image m_white{font_w_xpm, c_sheet_width, c_sheet_height};
};

TEST(Icons, AreWellFormedAtTheirSizes)
{
    const struct {
        const char* name;
        const char* const* xpm;
        int width;
        int height;
    } icons[] = {
        {"bus", bus_xpm, 36, 14},
        {"collapse", collapse_xpm, 27, 11},
        {"copy", copy_xpm, 33, 11},
        {"down", down_xpm, 7, 14},
        {"expand", expand_xpm, 33, 11},
        {"key", key_xpm, 13, 14},
        {"length", length_xpm, 36, 11},
        {"loop", loop_xpm, 33, 12},
        {"menu_empty", menu_empty_xpm, 10, 10},
        {"menu_full", menu_full_xpm, 10, 10},
        {"midi", midi_xpm, 14, 14},
        {"note_length", note_length_xpm, 29, 12},
        {"perfedit", perfedit_xpm, 23, 14},
        {"play", play_xpm, 36, 14},
        {"play2", play2_xpm, 16, 11},
        {"rec", rec_xpm, 36, 14},
        {"scale", scale_xpm, 30, 14},
        {"sequences", sequences_xpm, 30, 14},
        {"snap", snap_xpm, 29, 12},
        {"stop", stop_xpm, 15, 11},
        {"thru", thru_xpm, 62, 14},
        {"tools", tools_xpm, 13, 14},
        {"undo", undo_xpm, 16, 14},
        {"zindo", zindo_xpm, 124, 32},
        {"zoom", zoom_xpm, 16, 14},
    };
    for (const auto& [name, xpm, width, height] : icons) {
        SCOPED_TRACE(name);
        const image icon{xpm, width, height};
        int opaque = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                opaque += icon.colour(x, y) != "None";
        // An icon needs both drawn and transparent pixels; a full or an empty rectangle fails.
        EXPECT_GT(opaque, 0);
        EXPECT_LT(opaque, width * height);
    }
}

TEST_F(FontSheets, AreRuledGridsWithInkOnlyInTheGlyphBoxes)
{
    expect_ruled_grid(m_black, c_black, c_white);
    expect_ruled_grid(m_white, c_white, c_black);
    // 0xE9 is column 9 of row 14, so its box starts at 9 * 9 + 2 = 83 and 14 * 13 + 2 = 184.
    EXPECT_EQ(glyph_x(0xE9), 83);
    EXPECT_EQ(glyph_y(0xE9), 184);
}

TEST_F(FontSheets, GiveEveryCharacterAGlyphOfItsOwn)
{
    std::map<std::string, int> first_with_glyph;
    for (int code = 0; code < 256; ++code) {
        const std::string pixels = glyph(m_white, code);
        const bool is_space = code == 32 || code == 160;
        const bool is_placeholder = code >= 127 && code < 160;
        // emplace() leaves an existing entry alone, so this is the lowest code with the same
        // pixels.
        const int first = first_with_glyph.emplace(pixels, code).first->second;
        // Code 160 shares the blank of 32, and 128 to 159 share the placeholder of 127.
        EXPECT_EQ(first, is_space ? 32 : is_placeholder ? 127 : code) << code;
        EXPECT_EQ(pixels.find('#') == std::string::npos, is_space) << code;
    }
}

TEST_F(FontSheets, DifferOnlyInTheBlackSheetsOwnCells)
{
    std::vector<int> differing;
    for (int code = 0; code < 256; ++code)
        if (glyph(m_black, code) != glyph(m_white, code))
            differing.push_back(code);
    EXPECT_EQ(differing, (std::vector{18, 21, 128, 129, 144, 145, 146, 147, 148, 149, 150, 151, 152,
                                      153, 154}));
}

TEST_F(FontSheets, DigitsAndCapitalsFitEightPixelRowsWithoutTouching)
{
    for (const char code : std::string_view{"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#"}) {
        const std::string pixels = glyph(m_black, code);
        // Dividing an index by the glyph's width gives its row: ink starts in row 1 and ends in
        // row 7.
        EXPECT_EQ(pixels.find('#') / c_glyph_width, 1U) << code;
        EXPECT_EQ(pixels.rfind('#') / c_glyph_width, 7U) << code;
        // The last column stays empty, which keeps neighbouring characters apart.
        for (int y = 0; y < c_glyph_height; ++y)
            EXPECT_EQ(pixels[(y + 1) * c_glyph_width - 1], '.') << code;
    }
}

}  // namespace
