#pragma once

#include <array>
#include <limits>

/// A point or distance in song time, exact to what one millisecond adds at any tempo, so that
/// adding up passes never drifts.
class fine_ticks {
public:
    constexpr fine_ticks() = default;
    constexpr explicit fine_ticks(long ticks) : m_parts(ticks * c_ms_per_minute) {}

    static constexpr fine_ticks elapsed(long milliseconds, long bpm, long ppqn)
    {
        return from_parts(milliseconds * bpm * ppqn);
    }

    constexpr long whole() const { return m_parts / c_ms_per_minute; }

    constexpr void operator+=(fine_ticks other) { m_parts += other.m_parts; }

    /// The same point of a loop from `left` up to `right`, for a point at or beyond `right`.
    constexpr fine_ticks looped(long left, long right) const
    {
        const long start = fine_ticks{left}.m_parts;
        return from_parts(start + (m_parts - start) % fine_ticks{right - left}.m_parts);
    }

private:
    static constexpr long c_ms_per_minute = 60'000;

    static constexpr fine_ticks from_parts(long parts)
    {
        fine_ticks result;
        result.m_parts = parts;
        return result;
    }

    long m_parts = 0;
};

/// How long the playback thread sleeps after a pass that took `pass_ms`: the rest of 4 ms or, at
/// tempos where seven ticks take less than 8 ms, those seven ticks. 0 or less is an underrun.
constexpr long pass_sleep_ms(int bpm, long pass_ms)
{
    constexpr long pass_period_ms = 4;
    constexpr long seven_ticks_at_one_bpm_us = 2'187'500;
    const long seven_ticks_ms = seven_ticks_at_one_bpm_us / bpm / 1000;
    return seven_ticks_ms < 2 * pass_period_ms ? seven_ticks_ms : pass_period_ms - pass_ms;
}

/// The timing statistics of one run, for the "stats" option.
class playback_stats {
public:
    explicit playback_stats(long start_ms) : m_pass_start_ms(start_ms), m_last_clock_ms(start_ms) {}

    /// Counts the MIDI clock boundaries that a pass at `now_ms` has reached.
    void count_clocks(long total_tick, long now_ms);
    /// Counts a pass whose sleep ended at `now_ms`, and prints a summary every 200 passes.
    void count_pass(long now_ms);
    void print_histograms(int bpm) const;

private:
    struct histogram {
        long bin_us;
        std::array<long, 100> counts{};

        void count(long duration_us);
        void print() const;
    };

    struct summary {
        long passes = 0;
        long sum_us = 0;
        long min_us = std::numeric_limits<int>::max();
        long max_us = 0;
    };

    histogram m_passes{100};
    histogram m_clocks{300};
    summary m_summary;
    long m_pass_start_ms;
    long m_last_clock_ms;
    long m_next_clock_tick = 0;
};
