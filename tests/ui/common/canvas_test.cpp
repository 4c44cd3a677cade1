/*
 * Draws on a canvas in a real window and reads the result back from the screen. A test hands its
 * drawing to the sketch, which runs it inside paint() on a white ground and counts the paintings.
 * The last test needs no window and checks how raw bytes become text for labels.
 */
#include "ui/common/canvas.hpp"

#include "support/ui_rig.hpp"
#include "ui/common/labels.hpp"

#include <gtest/gtest.h>

namespace {

/// A white canvas on which a test draws.
class sketch : public canvas {
public:
    sketch() : canvas(c_pointer_events) { set_size_request(200, 100); }

    using canvas::draw_marks;
    // Does nothing until a test sets it, because paint() already runs when the window is first
    // shown, and calling an empty std::function throws.
    std::function<void(painter&)> drawing = [](painter&) {};
    int paintings = 0;

private:
    void paint(painter& picture) override
    {
        ++paintings;
        picture.fill(color::white, whole());
        drawing(picture);
    }
};

// As the first base, the rig is built before the window and destroyed after it.
struct Canvas : ui_rig, testing::Test {
    Canvas()
    {
        window.add(sheet);
        present(window);
    }

    void draw(std::function<void(painter&)> drawing)
    {
        sheet.drawing = std::move(drawing);
        sheet.redraw();
    }

    int count(unsigned colour, rect area)
    {
        int found = 0;
        for (long y = area.y; y < area.y + area.height; ++y) {
            for (long x = area.x; x < area.x + area.width; ++x)
                found += pixel(sheet, {x, y}) == colour ? 1 : 0;
        }
        return found;
    }

    Gtk::Window window;
    sketch sheet;
};

}  // namespace

TEST_F(Canvas, FarCoordinatesNeverWrapIntoView)
{
    draw([](painter& p) {
        // Cut to 16 bits, or to 32 for the last, each of these becomes 20, inside the area counted
        // below.
        for (const long x : {65536L + 20, -65536L + 20, (1L << 32) + 20}) {
            p.fill(color::black, {x, 0, 5, 10});
            p.outline(color::black, {x, 0, 5, 10});
            p.line(color::black, {x, 0}, {x, 10});
            p.dashes(color::black, std::array{dash{5, x, x + 5}});
            p.text({x, 0}, "M");
        }
        p.fill(color::orange, {-1'000'000, 20, 1'000'030, 1});
        // Cut to 16 bits this width would be 5, and the bar would end at 34 instead of running off
        // the right edge.
        p.fill(color::grey, {30, 20, 65536 + 5, 1});
        p.line(color::black, {-1'000'000, 40}, {1'000'000, 60});
    });
    EXPECT_EQ(count(c_black, {18, 0, 10, 11}), 0);
    EXPECT_EQ(pixel(sheet, {29, 20}), c_orange);
    EXPECT_EQ(pixel(sheet, {199, 20}), c_grey);
    // The line passes x = 0 halfway between its ends, at y = 50.
    EXPECT_EQ(count(c_black, {0, 49, 1, 3}), 1);
}

TEST_F(Canvas, TextIsOpaqueAndTakesSixByTenPixelsPerByte)
{
    draw([](painter& p) { p.text({10, 10}, " \xE9", font::Color::white_on_black); });
    // The space is a solid cell of 6 * 10 = 60 pixels; the rest of the area is a white border.
    EXPECT_EQ(count(c_black, {9, 9, 7, 12}), 60);
    const int lit = count(c_white, {16, 10, 6, 10});
    EXPECT_GT(lit, 8);
    EXPECT_EQ(pixel(sheet, {22, 15}), c_white);

    draw([](painter& p) { p.text({10, 10}, " \xE9"); });
    // The same glyph in the other colours has as much ink.
    EXPECT_EQ(count(c_black, {9, 9, 15, 12}), lit);
}

TEST_F(Canvas, MarksComeAndGoWithoutPaintingThePictureAgain)
{
    const int before = sheet.paintings;
    draw([](painter& p) { p.fill(color::orange, {5, 5, 1, 1}); });
    // Together with the request made by draw(), this must lead to a single painting.
    sheet.redraw();
    settle();

    sheet.draw_marks({}, [](painter& p) { p.fill(color::black, {0, 0, 10, 10}); });
    EXPECT_EQ(pixel(sheet, {5, 5}), c_black);
    // The area given is restored from the picture before the new marks are drawn, so drawing
    // nothing erases the old ones.
    sheet.draw_marks({0, 0, 10, 10}, [](painter&) {});
    EXPECT_EQ(pixel(sheet, {5, 5}), c_orange);
    EXPECT_EQ(sheet.paintings, before + 1);
}

TEST(Labels, AnyBytesBecomeValidText)
{
    EXPECT_EQ(display_text("Fl\xC3\xBCgel_1").raw(), "Flügel_1");
    EXPECT_EQ(display_text("Fl\xFCgel").raw(), "Flügel");
    // Only the bytes that do not form valid UTF-8 are read as Latin-1, here the cut-off last one.
    EXPECT_EQ(display_text("\xC3\xBC cut \xC3").raw(), "ü cut Ã");
    // 0xE2 opens a sequence of three bytes, so the middle byte decides whether the whole is valid.
    for (int byte = 1; byte < 256; ++byte)
        EXPECT_TRUE(display_text({'\xE2', static_cast<char>(byte), '\x80'}).validate()) << byte;
}
