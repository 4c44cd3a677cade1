#pragma once

// The two axes that the song editor's canvases share.

#include "base/constants.hpp"
#include "ui/common/input.hpp"

#include <algorithm>

constexpr long c_song_ticks_per_pixel = 32;
/// The horizontal scrollbar counts in these ticks.
constexpr long c_song_scroll_unit = 3072;
constexpr long c_song_row_height = 22;
/// As wide as the longest measure: sixteen whole notes.
constexpr long c_song_tile_width = 384;
/// How far a trigger's grab zones reach in from its ends.
constexpr long c_song_edge_ticks = 128;
constexpr int c_song_names_width = 144;

/// Song time across a window.
class song_time_axis {
public:
    explicit song_time_axis(const Gtk::Adjustment& hadjust) : m_hadjust(hadjust) {}

    long first_tick() const { return position_of(m_hadjust) * c_song_scroll_unit; }
    long tick_at(long x) const { return first_tick() + x * c_song_ticks_per_pixel; }
    long x_of(long tick) const { return (tick - first_tick()) / c_song_ticks_per_pixel; }

    /// Calls `visit` with the number, from 0, and the x of the measures that fill `width` pixels.
    void for_each_measure(long measure_ticks, long width, auto visit) const
    {
        for (long i = first_tick() / measure_ticks; i <= tick_at(width) / measure_ticks; ++i)
            visit(i, x_of(i * measure_ticks));
    }

private:
    const Gtk::Adjustment& m_hadjust;
};

/// The slots down a window, one row each.
class song_rows {
public:
    explicit song_rows(Gtk::Adjustment& vadjust) : m_vadjust(vadjust) {}

    int slot_at(long y) const
    {
        return static_cast<int>(std::clamp<long>(first() + y / c_song_row_height, 0, c_slots - 1));
    }
    rect band_of(int slot, long width) const
    {
        return {0, (slot - first()) * c_song_row_height, width, c_song_row_height};
    }

    /// Calls `visit` for the rows that fill `height` pixels, including any below the last slot.
    void for_each_row(long height, auto visit) const
    {
        for (int slot = first(); slot <= first() + height / c_song_row_height; ++slot)
            visit(slot);
    }

    void fit(long height) { set_scroll_range(m_vadjust, c_slots, height / c_song_row_height, 1); }
    void scroll(const GdkEventScroll* wheel) { scroll_by_wheel(m_vadjust, wheel, 1); }

private:
    int first() const { return static_cast<int>(position_of(m_vadjust)); }

    Gtk::Adjustment& m_vadjust;
};
