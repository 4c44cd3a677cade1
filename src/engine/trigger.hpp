#pragma once

#include <algorithm>

/// One placement of a pattern in song time.
///
/// A pattern's triggers are sorted, share no tick, are at least one tick long and lie within
/// 0..c_max_tick.
struct trigger {
    long m_tick_start = 0;
    /// The last tick covered.
    long m_tick_end = 0;
    bool m_selected = false;
    /// At song tick T the pattern plays its position (T - m_offset) modulo its length.
    long m_offset = 0;

    long length() const { return m_tick_end - m_tick_start + 1; }
    bool contains(long tick) const { return m_tick_start <= tick && tick <= m_tick_end; }
    /// Whether at `tick` it plays just what a trigger with `offset` would.
    bool carries_on(long tick, long offset, long pattern_length) const
    {
        return contains(tick) && (m_offset - offset) % pattern_length == 0;
    }
};

/// The first trigger that ends at or after `tick`.
auto first_reaching(auto& triggers, long tick)
{
    return std::partition_point(triggers.begin(), triggers.end(),
                                [&](const trigger& t) { return t.m_tick_end < tick; });
}
