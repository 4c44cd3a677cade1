// With 1,024 patterns of 64 notes and 200 triggers each, a full redraw of the song editor at its
// default size should fit into the timer's 20 ms, and cost the same at the song's end as at its
// start within a factor of two. The times include the X server's work.

#include "support/song_editor_rig.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int c_notes = 64;
constexpr int c_triggers = 200;

/// Every slot holds a pattern of `length` ticks under triggers of `span` ticks, end to end.
struct full_song : song_editor_rig {
    full_song(long length, long span)
    {
        std::vector<event> notes;
        for (int i = 0; i < c_notes; ++i) {
            const long start = i * (length - 1) / c_notes;
            const int note = 36 + i * 7 % 60;
            notes.emplace_back(start, c_note_on, note, 100);
            notes.emplace_back(start + std::max(length / c_notes / 2, 1L), c_note_off, note, 0);
        }
        for (int slot = 0; slot < c_slots; ++slot) {
            sequence& added = pattern(slot, "", length);
            added.add_events(notes);
            added.verify_and_link();
            for (int i = 0; i < c_triggers; ++i)
                added.add_trigger(i * span, span, 0, false);
        }
        open();
        await_timers();
    }

    void scroll_to_end()
    {
        const long last_unit = engine->get_max_trigger() / c_song_scroll_unit;
        across.set_value(static_cast<double>(last_unit) - across.get_page_size() - 1);
    }
};

void redraw(benchmark::State& state, long length, long span)
{
    full_song song{length, span};
    if (state.range(0) != 0)
        song.scroll_to_end();
    for (auto _ : state)
        song.refresh();
}

void at_both_ends(benchmark::internal::Benchmark* b)
{
    b->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(redraw, one_bar, c_ticks_per_whole, c_ticks_per_whole)->Apply(at_both_ends);
BENCHMARK_CAPTURE(redraw, four_bars, 4 * c_ticks_per_whole, 4 * c_ticks_per_whole)
    ->Apply(at_both_ends);
BENCHMARK_CAPTURE(redraw, most_passes, c_min_pattern_length, c_max_tick / c_triggers)
    ->Apply(at_both_ends);

}  // namespace
