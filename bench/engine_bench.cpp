// A playback pass over 1,024 patterns should cost at most a tenth of merely walking linked lists of
// their events, also in song mode with 200 triggers each. It should allocate nothing, and cost at
// most twice as much for patterns 100 times longer.
// An edit of 20,000 notes should take at most 50 ms, and at most 15 times as long for ten times the
// notes. Recording one event among them should take less than 1 ms.

#include "lateness.hpp"
#include "support/rig.hpp"

#include <cstdlib>
#include <list>
#include <malloc.h>

namespace {

std::atomic<long> allocations = 0;

// Left to itself, the allocator learns to recycle the smaller patterns' memory but not the larger
// ones', and growth would measure that. This way every large list pays for fresh pages.
[[maybe_unused]] const int c_fixed_threshold = mallopt(M_MMAP_THRESHOLD, 128 * 1024);

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc{};
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    operator delete(memory);
}

namespace {

constexpr long c_event_spacing = 12;
constexpr long c_short_events = 1000;
constexpr long c_trigger_ticks = 96;
constexpr long c_edited_notes = 20'000;

double ms_taken_by(const auto& action)
{
    const double start_ms = precise_ms();
    action();
    return precise_ms() - start_ms;
}

/// Note-ons and their note-offs by turns, from tick `first`.
std::vector<event> melody(long events, long first)
{
    std::vector<event> notes;
    notes.reserve(events);
    for (long i = 0; i < events; ++i)
        notes.emplace_back(first + i * c_event_spacing, i % 2 == 0 ? c_note_on : c_note_off,
                           36 + i / 2 * 7 % 60, 100);
    return notes;
}

/// What it takes to walk each slot's list from its first event to the play position, on average.
double bare_walk_ms()
{
    const std::vector<event> events = melody(c_short_events, 0);
    const std::vector<std::list<event>> lists(c_slots, {events.begin(), events.end()});
    const auto walk_to = [&](long tick) {
        for (const std::list<event>& list : lists) {
            auto next = list.begin();
            while (next != list.end() && next->get_timestamp() <= tick)
                ++next;
            benchmark::DoNotOptimize(next);
        }
    };
    constexpr long walks = 100;
    const double total_ms = ms_taken_by([&] {
        for (long i = 0; i < walks; ++i)
            walk_to(i * c_short_events * c_event_spacing / walks);
    });
    return total_ms / walks;
}

struct pass_cost {
    double ms;
    double allocations;
};

/// The average over once round the short patterns, or over as long from the middle of longer ones.
pass_cost cost_of_pass(long events, long triggers = 0)
{
    rig stage;
    fake_midi::set_sink([](const fake_midi::message&) {});
    const long length = events * c_event_spacing;
    for (int slot = 0; slot < c_slots; ++slot) {
        sequence& pattern = stage.pattern(slot, "", length);
        pattern.add_events(melody(events, slot % c_event_spacing));
        pattern.set_playing(true);
        // They touch, and every other join changes the offset.
        for (long i = 0; i < triggers; ++i)
            pattern.add_trigger(i * c_trigger_ticks + slot % c_trigger_ticks, c_trigger_ticks,
                                i / 2, true);
    }
    const int middle = static_cast<int>(length / 2 / c_ticks_per_sixteenth);
    stage.receive(c_song_position, middle % c_midi_values, middle / c_midi_values);
    stage.engine->start(triggers > 0);

    constexpr long passes = 6250;
    const long allocations_before = allocations;
    const double total_ms = ms_taken_by([&] {
        for (long i = 0; i < passes; ++i)
            stage.pass(4);
    });
    return {total_ms / passes, static_cast<double>(allocations - allocations_before) / passes};
}

void pass(benchmark::State& state, long triggers)
{
    for (auto _ : state) {
        const pass_cost cost = cost_of_pass(c_short_events, triggers);
        const double walk_ms = bare_walk_ms();
        state.SetIterationTime(cost.ms / 1000);
        state.counters["bare_walk_ms"] = walk_ms;
        state.counters["share_of_walk"] = cost.ms / walk_ms;
        state.counters["allocations"] = cost.allocations;
    }
}

/// Needs 2.5 GB of memory.
void pass_100_times_longer(benchmark::State& state)
{
    for (auto _ : state) {
        const pass_cost short_cost = cost_of_pass(c_short_events);
        const pass_cost cost = cost_of_pass(100 * c_short_events);
        state.SetIterationTime(cost.ms / 1000);
        state.counters["growth"] = cost.ms / short_cost.ms;
        state.counters["allocations"] = cost.allocations;
    }
}

/// A pattern of this many notes, off the grid, with room after them.
sequence pattern_of(long notes)
{
    sequence pattern;
    pattern.set_length(2 * notes * c_event_spacing + c_ticks_per_whole, false);
    pattern.add_events(melody(2 * notes, 1));
    return pattern;
}

void select_all(sequence& pattern)
{
    pattern.select_events(c_note_on, 0, false);
    pattern.select_events(c_note_off, 0, false);
}

/// Reports the median of `ms_for` 20,000 notes, and how it grows for ten times as many.
void report_growth(benchmark::State& state, const std::function<double(long notes)>& ms_for)
{
    const auto median_ms = [&](long notes) {
        std::vector<double> samples(15);
        std::ranges::generate(samples, [&] { return ms_for(notes); });
        return percentile(samples, 0.5);
    };
    for (auto _ : state) {
        const double ms = median_ms(c_edited_notes);
        state.SetIterationTime(ms / 1000);
        state.counters["growth"] = median_ms(10 * c_edited_notes) / ms;
    }
}

/// As in the editor, an undo step is taken first.
void edit(benchmark::State& state, void (*change)(sequence&))
{
    report_growth(state, [&](long notes) {
        sequence pattern = pattern_of(notes);
        return ms_taken_by([&] {
            select_all(pattern);
            pattern.push_undo();
            change(pattern);
        });
    });
}

void move(sequence& pattern)
{
    pattern.move_selected_notes(c_ticks_per_sixteenth, 1);
}

void quantize(sequence& pattern)
{
    pattern.quanize_events(c_note_on, 0, c_ticks_per_sixteenth, 1, true);
}

void transpose(sequence& pattern)
{
    pattern.transpose_notes(2, c_scale_major);
}

void paste(sequence& pattern)
{
    pattern.copy_selected();
    pattern.paste_selected(c_ticks_per_sixteenth, 100);
}

void undo(sequence& pattern)
{
    pattern.pop_undo();
}

/// The worst case for a search from each note-on: none of them has a note-off to find.
void pair_lone_notes(benchmark::State& state)
{
    report_growth(state, [](long notes) {
        std::vector<event> lone = melody(notes, 0);
        for (event& e : lone)
            e.set_status(c_note_on);
        sequence pattern;
        pattern.set_length(notes * c_event_spacing, false);
        pattern.add_events(std::move(lone));
        return ms_taken_by([&] { pattern.verify_and_link(); });
    });
}

/// At the pattern's start, where every other event has to make way. A take's first event is
/// reported apart, since it would be the one to find the list full.
void record(benchmark::State& state)
{
    std::vector<double> first_ms;
    std::vector<double> later_ms;
    for (auto _ : state) {
        for (int take = 0; take < 15; ++take) {
            sequence pattern = pattern_of(c_edited_notes);
            pattern.set_recording(true);
            for (const event& e : melody(100, 0))
                (e.get_timestamp() == 0 ? first_ms : later_ms).push_back(ms_taken_by([&] {
                    pattern.stream_event(e);
                }));
        }
        state.SetIterationTime(percentile(later_ms, 0.5) / 1000);
    }
    state.counters["first_ms"] = percentile(first_ms, 0.5);
    state.counters["p99_ms"] = percentile(later_ms, 0.99);
}

/// Each of these benchmarks repeats and times its own work, beside what it is compared with.
void self_timed(benchmark::internal::Benchmark* registered)
{
    registered->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(pass, live, 0)->Apply(self_timed);
BENCHMARK_CAPTURE(pass, song, 200)->Apply(self_timed);
BENCHMARK(pass_100_times_longer)->Apply(self_timed);
BENCHMARK_CAPTURE(edit, move, move)->Apply(self_timed);
BENCHMARK_CAPTURE(edit, quantize, quantize)->Apply(self_timed);
BENCHMARK_CAPTURE(edit, transpose, transpose)->Apply(self_timed);
BENCHMARK_CAPTURE(edit, paste, paste)->Apply(self_timed);
BENCHMARK_CAPTURE(edit, undo, undo)->Apply(self_timed);
BENCHMARK(pair_lone_notes)->Apply(self_timed);
BENCHMARK(record)->Apply(self_timed);

}  // namespace
