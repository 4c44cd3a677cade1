// On a playing pattern of 20,000 notes at the default zoom, the editor should open within 0.2 s. A
// redraw after an edit or a scroll should fit into the editor's timer period of 20 ms, and hold the
// pattern's lock for less than 2 ms at a time. The times include the X server's work.

#include "lateness.hpp"
#include "support/ui_rig.hpp"
#include "ui/pattern_editor/seqedit.hpp"
#include "ui/song_editor/perfedit.hpp"

#include <gtkmm/scrollbar.h>
#include <random>

namespace {

constexpr int c_notes = 20'000;
// What the editor shows when it opens.
constexpr int c_lowest_shown = 48;
constexpr int c_rows_shown = 24;

/// A running engine with the notes spread over some bars, all in rows that the editor shows.
struct stage : ui_rig {
    explicit stage(long bars) : notes(pattern(0, "", bars * c_ticks_per_whole))
    {
        std::mt19937 random;
        std::vector<event> events;
        for (long i = 0; i < c_notes; ++i) {
            const long tick = i * (notes.get_length() - c_ticks_per_sixteenth) / c_notes;
            const int note = c_lowest_shown + static_cast<int>(random() % c_rows_shown);
            events.emplace_back(tick, c_note_on, note, random() % c_max_midi_value + 1);
            events.emplace_back(tick + c_ticks_per_sixteenth - 2, c_note_off, note, 0);
        }
        notes.add_events(std::move(events));
        notes.set_playing(true);
        fake_midi::set_sink([](const fake_midi::message&) {});
        engine->launch_output_thread();
    }

    sequence& notes;
};

/// Stands in for playback: asks for a pattern's lock all the time and notes how long it waits.
class lock_watch {
public:
    explicit lock_watch(sequence& pattern)
        : m_thread([this, &pattern](const std::stop_token& stop) {
              while (!stop.stop_requested()) {
                  const double asked_ms = precise_ms();
                  pattern.lock();
                  m_longest_ms = std::max(m_longest_ms.load(), precise_ms() - asked_ms);
                  pattern.unlock();
                  std::this_thread::sleep_for(std::chrono::microseconds{20});
              }
          })
    {
    }

    /// Since the last call.
    double longest_wait_ms() { return m_longest_ms.exchange(0); }

private:
    std::atomic<double> m_longest_ms = 0;
    std::jthread m_thread;
};

void redraw(Gtk::Window& window)
{
    for (canvas* view : ui_rig::all<canvas>(window))
        view->redraw();
}

void paint_now()
{
    Gdk::Window::process_all_updates();
    Gdk::Display::get_default()->sync();
}

void opening(benchmark::State& state)
{
    stage live{state.range(0)};
    live.engine->start(false);
    for (auto _ : state) {
        const seqedit editor{live.notes, *live.engine, {}};
        ui_rig::settle();
    }
}

/// Times `change` and the painting that it causes, with the view at the pattern's end, where the
/// walk to the visible notes is longest.
void measure_redraws(benchmark::State& state, void (*change)(seqedit&, sequence&, bool odd))
{
    stage live{state.range(0)};
    live.engine->start(false);
    seqedit editor{live.notes, *live.engine, {}};
    ui_rig::present(editor);
    ui_rig::find<Gtk::HScrollbar>(editor).set_value(static_cast<double>(live.notes.get_length()));
    ui_rig::settle();

    lock_watch watch{live.notes};
    std::vector<double> redraws_ms;
    std::vector<double> waits_ms;
    for (auto _ : state) {
        const double start_ms = precise_ms();
        change(editor, live.notes, redraws_ms.size() % 2 == 1);
        paint_now();
        redraws_ms.push_back(precise_ms() - start_ms);
        waits_ms.push_back(watch.longest_wait_ms());
    }
    state.counters["redraw_p99_ms"] = percentile(redraws_ms, 0.99);
    state.counters["lock_p50_ms"] = percentile(waits_ms, 0.5);
    state.counters["lock_p99_ms"] = percentile(waits_ms, 0.99);
}

void edit_and_redraw(benchmark::State& state)
{
    measure_redraws(state, [](seqedit& editor, sequence& notes, bool odd) {
        notes.add_note(notes.get_length() - 100, 46, odd ? 60 : 61, true);
        redraw(editor);
    });
}

void scroll_and_redraw(benchmark::State& state)
{
    measure_redraws(state, [](seqedit& editor, sequence& /*notes*/, bool odd) {
        auto& bar = ui_rig::find<Gtk::HScrollbar>(editor);
        bar.set_value(bar.get_value() + (odd ? c_ticks_per_sixteenth : -c_ticks_per_sixteenth));
    });
}

/// In the longest pattern that the menu offers, and in one so short that most notes are in view.
void at_both_densities(benchmark::internal::Benchmark* run)
{
    run->ArgName("bars")->Arg(64)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(opening)->Apply(at_both_densities)->Iterations(20);
BENCHMARK(edit_and_redraw)->Apply(at_both_densities)->Iterations(300);
BENCHMARK(scroll_and_redraw)->Apply(at_both_densities)->Iterations(300);

/// See lateness_probe for the target. Both editors redraw all their views at every timer period.
void note_lateness_with_editors(benchmark::State& state)
{
    stage live{64};
    for (int slot = 1; slot < c_slots_per_set; ++slot)
        live.pattern(slot, "60@0-12 64@24-36", c_ticks_per_sixteenth).set_playing(true);
    for (int slot = 0; slot < c_slots_per_set; ++slot)
        add_triggers_to(*live.engine->get_sequence(slot), "0-49151");

    seqedit editor{live.notes, *live.engine, {}};
    perfedit song{*live.engine};
    song.init_before_show();
    ui_rig::present(editor, {0, 0});
    ui_rig::present(song, {750, 0});
    periodic_timer redraws;
    redraws.start(20, [&] {
        redraw(editor);
        redraw(song);
    });

    lateness_probe probe{*live.engine};
    for (auto _ : state) {
        for (const double end_ms = precise_ms() + 20'000; precise_ms() < end_ms;)
            ui_rig::await_timers();
    }
    probe.report(state);
}
BENCHMARK(note_lateness_with_editors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
