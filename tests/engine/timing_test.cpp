/*
 * Checks the pause between playback passes and the statistics on their timing, using made-up clock
 * readings instead of real time.
 */
#include "engine/playback_timing.hpp"

#include "base/text.hpp"
#include "support/rig.hpp"

#include <gtest/gtest.h>
#include <map>

namespace {

std::string histogram(int bin_us, std::map<int, int> counts)
{
    std::string text;
    for (int bin = 0; bin < 100; ++bin)
        text += formatted("[%3d][%8d]\n", bin * bin_us, counts[bin]);
    return text;
}

// In the cases from 274 BPM up the pause is seven ticks rounded down, whatever the pass took: at
// 400 BPM, 7 * 60'000 / (400 * 192) gives 5 ms.
TEST(Timing, APassSleepsTheRestOfFourMillisecondsOrSevenFastTicks)
{
    const struct {
        int bpm;
        long pass_ms, sleep_ms;
    } cases[] = {{20, 0, 4}, {273, 1, 3}, {273, 4, 0}, {274, 1, 7}, {400, 9, 5}, {500, 0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(pass_sleep_ms(c.bpm, c.pass_ms), c.sleep_ms) << c.bpm;
}

// The first report averages (2 + 26 + 198 * 4) / 200 = 4.1 ms. The 199 passes after the second
// print nothing.
TEST(Timing, StatisticsSumUpEveryTwoHundredPasses)
{
    playback_stats stats{1000};
    long now_ms = 1000;
    const std::string printed = printed_by([&] {
        for (int pass = 0; pass < 599; ++pass)
            stats.count_pass(now_ms += pass == 0 ? 2 : pass == 1 ? 26 : 4);
    });
    EXPECT_EQ(printed, "stats_avg[4100]us stats_min[2000]us stats_max[26000]us\n"
                       "stats_avg[4000]us stats_min[4000]us stats_max[4000]us\n");
}

// Tick 8 comes 21 ms after tick 0, in bin 21000 / 300 = 70. Ticks 16 and 24 fall into one call,
// giving 50 ms in the last bin and 0 in the first.
TEST(Timing, HistogramsCountPassesAndClockIntervals)
{
    playback_stats stats{1000};
    for (const long now_ms : {1004, 1008, 1058})
        stats.count_pass(now_ms);
    stats.count_clocks(0, 1000);
    stats.count_clocks(7, 1016);
    stats.count_clocks(8, 1021);
    stats.count_clocks(25, 1071);

    EXPECT_EQ(printed_by([&] { stats.print_histograms(120); }),
              "\n\n-- trigger width --\n" + histogram(100, {{40, 2}, {99, 1}}) +
                  "\n\n-- clock width --\noptimal : [20833]us\n" +
                  histogram(300, {{0, 2}, {70, 1}, {99, 1}}));
}

}  // namespace
