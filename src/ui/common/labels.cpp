/*
 * Forms the texts that widgets, menus and the bitmap font show, from bytes in any encoding and
 * from pattern settings.
 */
#include "ui/common/labels.hpp"

#include "base/globals.hpp"
#include "base/text.hpp"
#include "engine/sequence.hpp"

namespace {

/// Channel menus name only the instruments in the first half of the table.
constexpr int c_named_instruments = 32;

constexpr gunichar c_last_glyph = 255;
constexpr gunichar c_placeholder_glyph = 127;

}  // namespace

Glib::ustring display_text(const std::string& bytes)
{
    Glib::ustring text;
    const char* rest = bytes.c_str();
    const char* invalid = nullptr;
    // Each round keeps the valid part, converts one bad byte and goes on behind it. For 61 E9 62
    // in hex, "a" is kept, E9 becomes U+00E9 and "b" is added at the end. Text after a zero byte
    // is dropped.
    while (g_utf8_validate(rest, -1, &invalid) == FALSE) {
        text += std::string{rest, invalid};
        text += gunichar{static_cast<unsigned char>(*invalid)};
        rest = invalid + 1;
    }
    return text + rest;
}

std::string font_text(const std::string& bytes, std::size_t cells)
{
    std::string glyphs;
    // Cutting the ustring counts characters, not bytes, so none is split.
    for (const gunichar character : display_text(bytes).substr(0, cells))
        glyphs += static_cast<char>(character <= c_last_glyph ? character : c_placeholder_glyph);
    return glyphs;
}

std::string channel_label(int bus, int channel)
{
    // Channels count from 0 here: 9 gives "10", or "10 (name)" with an instrument.
    const auto* definition = user_instrument(bus, channel, c_named_instruments);
    return std::to_string(channel + 1) +
           (definition != nullptr ? " (" + definition->instrument + ")" : "");
}

std::string pattern_summary(const sequence& pattern)
{
    return formatted("%d-%d %ld/%ld", pattern.get_midi_bus(), pattern.get_midi_channel() + 1,
                     pattern.get_bpm(), pattern.get_bw());
}
