// Loading a million events should take no longer than midicsv takes to read them, within 100 MB.
// One long track should cost the same per event within a factor of two, and saving should be no
// slower than loading.

#include "files/midifile.hpp"
#include "support/rig.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr const char* c_song = "song.mid";

/// A track as other programs write it: each note ends, by velocity 0, just before the next begins,
/// which is not the order in which a pattern keeps them.
byte_list track_of(long events)
{
    byte_list body;
    for (long i = 0; i < events / 2; ++i) {
        const auto note = static_cast<unsigned char>(36 + i * 7 % 60);
        body.insert(body.end(),
                    {0, c_note_on, note, 100, c_ticks_per_sixteenth, c_note_on, note, 0});
    }
    body.insert(body.end(), {1, c_meta_event, c_meta_end_of_track, 0});
    return body;
}

/// An empty engine beside a song file of the size that the benchmark's arguments give.
struct song_on_disk : rig {
    explicit song_on_disk(benchmark::State& timed) : state(timed)
    {
        const byte_list body = track_of(state.range(1));
        byte_list file;
        addLongList(file, c_header_chunk);
        addLongList(file, 6);
        for (const long field : {long{c_song_format}, state.range(0), long{c_ticks_per_quarter}})
            addShortList(file, field);
        for (long i = 0; i < state.range(0); ++i) {
            addLongList(file, c_track_chunk);
            addLongList(file, std::ssize(body));
            file.insert(file.end(), body.begin(), body.end());
        }
        write_file(c_song, {file.begin(), file.end()});
    }

    ~song_on_disk()
    {
        state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
    }

    void expect(bool succeeded)
    {
        if (!succeeded)
            state.SkipWithError("failed");
    }

    benchmark::State& state;
};

void load(benchmark::State& state)
{
    song_on_disk song{state};
    for (auto _ : state) {
        song.expect(midifile{c_song}.parse(song.engine.get(), 0));
        state.PauseTiming();
        song.engine->clear_all();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["process_peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void midicsv(benchmark::State& state)
{
    song_on_disk song{state};
    for (auto _ : state)
        song.expect(std::system("midicsv song.mid /dev/null") == 0);
}

void save(benchmark::State& state)
{
    song_on_disk song{state};
    song.expect(midifile{c_song}.parse(song.engine.get(), 0));
    for (auto _ : state)
        song.expect(midifile{"saved.mid"}.write(song.engine.get()));
}

/// How long a save keeps playback from one pattern.
void pattern_lock_while_saving(benchmark::State& state)
{
    song_on_disk song{state};
    song.expect(midifile{c_song}.parse(song.engine.get(), 0));
    for (auto _ : state) {
        byte_list body;
        song.engine->get_sequence(0)->fill_list(body, 0);
        benchmark::DoNotOptimize(body.data());
    }
}

void one_long_track(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"tracks", "events"})->Args({1, 200'000});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void both_shapes(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 1000})->Apply(one_long_track);
}

BENCHMARK(load)->Apply(both_shapes);
BENCHMARK(midicsv)->Apply(both_shapes);
BENCHMARK(save)->Apply(both_shapes);
BENCHMARK(pattern_lock_while_saving)->Apply(one_long_track);

}  // namespace
