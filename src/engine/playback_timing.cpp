/*
 * Collects how long passes and MIDI clocks take during a run and prints the figures. Both counters
 * measure from their own last mark through lap_us and feed a histogram, in whole milliseconds
 * scaled to microseconds.
 */
#include "engine/playback_timing.hpp"

#include "base/constants.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr long c_us_per_ms = 1000;
constexpr long c_passes_per_summary = 200;
constexpr int c_clock_at_one_bpm_us = 2'500'000;

/// The microseconds from `mark_ms` to `now_ms`, which becomes the new mark.
long lap_us(long& mark_ms, long now_ms)
{
    return (now_ms - std::exchange(mark_ms, now_ms)) * c_us_per_ms;
}

}  // namespace

void playback_stats::histogram::count(long duration_us)
{
    // Long durations land in the last bin: with 100 bins of 100 us, 4000 us goes to bin 40 and
    // 12000 us to bin 99.
    ++counts[std::min(duration_us / bin_us, std::ssize(counts) - 1)];
}

void playback_stats::histogram::print() const
{
    for (int bin = 0; bin < std::ssize(counts); ++bin)
        std::printf("[%3ld][%8ld]\n", bin * bin_us, counts[bin]);
}

void playback_stats::count_clocks(long total_tick, long now_ms)
{
    // If one pass reaches three boundaries, the first lap takes all the time and the other two
    // count as 0 us.
    for (; m_next_clock_tick <= total_tick; m_next_clock_tick += c_ticks_per_clock)
        m_clocks.count(lap_us(m_last_clock_ms, now_ms));
}

void playback_stats::count_pass(long now_ms)
{
    const long duration_us = lap_us(m_pass_start_ms, now_ms);
    m_passes.count(duration_us);
    m_summary.sum_us += duration_us;
    m_summary.min_us = std::min(m_summary.min_us, duration_us);
    m_summary.max_us = std::max(m_summary.max_us, duration_us);
    if (++m_summary.passes == c_passes_per_summary) {
        std::printf("stats_avg[%ld]us stats_min[%ld]us stats_max[%ld]us\n",
                    m_summary.sum_us / c_passes_per_summary, m_summary.min_us, m_summary.max_us);
        m_summary = {};
    }
}

void playback_stats::print_histograms(int bpm) const
{
    std::printf("\n\n-- trigger width --\n");
    m_passes.print();
    std::printf("\n\n-- clock width --\n");
    // At 120 bpm this prints 2500000 / 120 = 20833.
    std::printf("optimal : [%d]us\n", c_clock_at_one_bpm_us / bpm);
    m_clocks.print();
}
