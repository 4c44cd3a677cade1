// With real threads, playback should not drift by more than a tick in a minute, and 99 notes of 100
// should be no later than 1.3 periods of a bare 4 ms sleep. 99 of 100 should pass thru within 2 ms.

#include "base/timing.hpp"
#include "lateness.hpp"
#include "support/rig.hpp"

#include <random>

namespace {

/// An engine with its threads running and a screen set full of busy patterns switched on.
struct stage : rig {
    stage()
    {
        for (int slot = 0; slot < c_slots_per_set; ++slot)
            pattern(slot, "60@0-12 64@24-36", c_ticks_per_sixteenth).set_playing(true);
        engine->get_master_midi_bus()->set_clock(0, clock_e::pos);
        engine->launch_input_thread();
        engine->launch_output_thread();
    }
};

void note_lateness(benchmark::State& state)
{
    const stage live;
    lateness_probe probe{*live.engine};
    for (auto _ : state)
        sleep_ms(60'000);
    probe.report(state);
}
BENCHMARK(note_lateness)->Iterations(1)->Unit(benchmark::kSecond);

void thru_delay(benchmark::State& state)
{
    std::atomic<double> sent_ms = 0;
    stage live;
    sequence& target = live.pattern(c_slots_per_set);
    target.set_midi_bus(1);
    target.set_recording(true);
    target.set_thru(true);
    live.engine->set_sequence_input(&target);
    fake_midi::set_sink([&](const fake_midi::message& m) {
        if (m.device == rig::c_drums)
            sent_ms = precise_ms();
    });
    live.engine->start(false);

    std::mt19937 random;
    std::vector<double> delays_ms;
    for (auto _ : state) {
        // A player is not in step with the input thread's sleeps.
        std::this_thread::sleep_for(std::chrono::microseconds{random() % 2000});
        const double played_ms = precise_ms();
        fake_midi::receive(rig::c_keyboard, c_control_change, 1, 64);
        eventually([&] { return sent_ms >= played_ms; });
        delays_ms.push_back(sent_ms - played_ms);
    }
    state.counters["thru_p99_ms"] = percentile(delays_ms, 0.99);
    state.counters["thru_max_ms"] = percentile(delays_ms, 1);
}
BENCHMARK(thru_delay)->Iterations(4000)->Unit(benchmark::kMillisecond);

}  // namespace
