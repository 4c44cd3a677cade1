// The window should be up within 0.3 s of launch, and the idle program should use under 3% of a
// core. While Open, Import or Save works on a large song, no pass should wait for the file.

#include "base/text.hpp"
#include "base/timing.hpp"
#include "files/midifile.hpp"
#include "lateness.hpp"
#include "support/ui_rig.hpp"
#include "ui/main_window/mainwnd.hpp"

#include <ctime>
#include <gtk/gtk.h>
#include <gtkmm/fileselection.h>
#include <gtkmm/menubar.h>
#include <unistd.h>

namespace {

constexpr const char* c_song = "song.mid";

/// An engine that holds a song, which is also on disk.
struct saved_song : ui_rig {
    saved_song(int patterns, long notes)
    {
        std::string events;
        for (long i = 0; i < notes; ++i)
            events += formatted("%ld@%ld-%ld ", 36 + i * 7 % 60, i * 48, i * 48 + 24);
        for (int slot = 0; slot < patterns; ++slot)
            pattern(slot, events, notes * 48);
        midifile{c_song}.write(engine.get());
    }
};

/// The real program, from its launch until it has painted a screen set full of patterns.
struct launched_program {
    explicit launched_program(const saved_song& song)
        : process({ZINDO_PROGRAM, "--file", c_song}, {"HOME=" + song.directory.path().string()})
    {
        if (!eventually(grid_is_painted))
            throw std::runtime_error{"the window did not appear"};
    }

    static bool grid_is_painted()
    {
        // With no window manager the window opens in the screen's corner. This column runs just
        // inside the frames of the first four slots.
        constexpr int x = 12;
        constexpr int height = 400;
        const Glib::RefPtr<Gdk::Drawable> root = Gdk::Screen::get_default()->get_root_window();
        const auto column = root->get_image(x, 0, 1, height);
        int white = 0;
        for (int y = 0; y < height; ++y)
            white += (column->get_pixel(0, y) & c_white) == c_white ? 1 : 0;
        return white >= c_grid_rows * (c_slot_height - 2);
    }

    child_process process;
};

void launch(benchmark::State& state)
{
    const saved_song song{c_slots_per_set, 64};
    for (auto _ : state) {
        eventually([] { return !launched_program::grid_is_painted(); });
        const double start_ms = precise_ms();
        const launched_program program{song};
        state.SetIterationTime((precise_ms() - start_ms) / 1000);
    }
}
BENCHMARK(launch)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

double cpu_ms(pid_t process)
{
    clockid_t clock{};
    timespec used{};
    clock_getcpuclockid(process, &clock);
    clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

/// The input thread wakes every millisecond, which on a virtual machine can alone exceed the
/// target. bare_sleep_percent is what a process that does nothing else pays for that meanwhile.
void idle(benchmark::State& state)
{
    const saved_song song{c_slots_per_set, 64};
    const launched_program program{song};
    const double start_ms = precise_ms();
    const double program_ms = cpu_ms(program.process.pid());
    const double own_ms = cpu_ms(getpid());
    for (auto _ : state)
        sleep_ms(1);
    const double one_percent_ms = (precise_ms() - start_ms) / 100;
    state.counters["core_percent"] = (cpu_ms(program.process.pid()) - program_ms) / one_percent_ms;
    state.counters["bare_sleep_percent"] = (cpu_ms(getpid()) - own_ms) / one_percent_ms;
}
BENCHMARK(idle)->Iterations(10'000)->Unit(benchmark::kMillisecond);

/// Times each playback pass, its wait for the locks included, while `disturbance` runs.
void time_passes(perform& engine, std::vector<double>& passes_ms,
                 const std::function<void()>& disturbance)
{
    const std::jthread playback{[&](const std::stop_token& stop) {
        do {
            const double start_ms = precise_ms();
            engine.output_pass(clock_ms());
            passes_ms.push_back(precise_ms() - start_ms);
            sleep_ms(1);
        } while (!stop.stop_requested());
    }};
    disturbance();
}

/// A command of the File menu on a million events; without one, what the machine alone does.
void passes_during(benchmark::State& state, const char* command)
{
    const saved_song song{c_slots / 2, 1000};
    perform& engine = *song.engine;
    fake_midi::set_sink([](const fake_midi::message&) {});
    mainwnd window{engine};
    periodic_timer musician;
    musician.start(1, [] {
        if (auto* dialog = dynamic_cast<Gtk::FileSelection*>(Glib::wrap(gtk_grab_get_current()))) {
            dialog->set_filename(c_song);
            dialog->response(Gtk::RESPONSE_OK);
        }
    });

    engine.start(false);
    std::vector<double> passes_ms;
    for (auto _ : state) {
        for (int slot = 0; slot < c_slots_per_set; ++slot)
            engine.sequence_playing_on(slot);
        time_passes(engine, passes_ms, [&] {
            if (command != nullptr)
                ui_rig::choose(ui_rig::find<Gtk::MenuBar>(window), {"File", command});
            else
                sleep_ms(100);
        });
        state.PauseTiming();
        for (int slot = c_slots / 2; slot < c_slots; ++slot)
            engine.delete_sequence(slot);
        state.ResumeTiming();
    }
    state.counters["pass_p99_ms"] = percentile(passes_ms, 0.99);
    state.counters["pass_max_ms"] = percentile(passes_ms, 1);
}

void ten_times(benchmark::internal::Benchmark* b)
{
    b->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(passes_during, nothing, nullptr)->Apply(ten_times);
BENCHMARK_CAPTURE(passes_during, open, "Open...")->Apply(ten_times);
BENCHMARK_CAPTURE(passes_during, import, "Import...")->Apply(ten_times);
BENCHMARK_CAPTURE(passes_during, save, "Save")->Apply(ten_times);

}  // namespace
