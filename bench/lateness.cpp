/*
 * Plays an evenly spaced run of notes through the engine, stamps each as it reaches the fake MIDI
 * output, and compares the stamps with the ideal schedule. Two other threads fill the lists of
 * note and sleep times, so both must have ended before report() reads them. A note's due time
 * follows from its place in the list alone, so one missed or extra note would shift all later
 * results.
 */
#include "lateness.hpp"

#include "base/timing.hpp"
#include "support/fake_portmidi.hpp"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <utility>

namespace {

constexpr int c_probe_slot = c_slots - 1;
constexpr int c_probe_channel = c_midi_channels - 1;
/// No multiple of a pass, so that notes fall due at every point between two passes.
constexpr long c_note_spacing = 7;
constexpr long c_pattern_notes = 16;
constexpr long c_bare_sleep_ms = 4;
/// Room for minutes of notes, so that taking one down allocates nothing.
constexpr std::size_t c_expected_notes = 1 << 16;

}  // namespace

double precise_ms()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>{now}.count();
}

double percentile(std::vector<double> values, double share)
{
    std::ranges::sort(values);
    // Rounds the index down: of 15 values, a share of 0.5 picks index 7. The list must not be
    // empty, as size() - 1 would wrap.
    return values.at(static_cast<std::size_t>(share * static_cast<double>(values.size() - 1)));
}

lateness_probe::lateness_probe(perform& engine) : m_engine(engine)
{
    sequence& pattern = *engine.new_sequence(c_probe_slot);
    // The last note starts at tick 105 and the loop ends at 112, so the spacing of 7 holds across
    // repeats.
    pattern.set_length(c_pattern_notes * c_note_spacing, false);
    pattern.set_midi_channel(c_probe_channel);
    for (long i = 0; i < c_pattern_notes; ++i)
        pattern.add_note(i * c_note_spacing, 1, 60, false);
    pattern.set_playing(true);

    m_notes_ms.reserve(c_expected_notes);
    fake_midi::set_sink([this](const fake_midi::message& m) {
        if (m.status == c_note_on + c_probe_channel)
            m_notes_ms.push_back(precise_ms());
    });
    m_sleeper = std::jthread{[this](const std::stop_token& stop) {
        for (double woke_ms = precise_ms(); !stop.stop_requested();) {
            sleep_ms(c_bare_sleep_ms);
            const double previous_ms = std::exchange(woke_ms, precise_ms());
            m_sleeps_ms.push_back(woke_ms - previous_ms);
        }
    }};

    // Taken before the start, so any delay in starting counts as lateness.
    m_start_ms = precise_ms();
    engine.start(false);
}

lateness_probe::~lateness_probe()
{
    finish();
    m_engine.delete_sequence(c_probe_slot);
}

void lateness_probe::finish()
{
    m_engine.stop();
    // Assigning an empty thread requests a stop and joins the old one.
    m_sleeper = {};
    // The old sink captured this object and must not outlive it.
    fake_midi::set_sink([](const fake_midi::message&) {});
}

void lateness_probe::report(benchmark::State& state)
{
    finish();
    const double tick_ms = 60'000.0 / m_engine.get_bpm() / c_ticks_per_quarter;
    std::vector<double> late_ms;
    // The list's size is the note's number: at 2.5 ms a tick, the third is due after 2 * 7 * 2.5 =
    // 35 ms.
    for (const double sent_ms : m_notes_ms)
        late_ms.push_back(sent_ms - m_start_ms - late_ms.size() * c_note_spacing * tick_ms);

    // Playback counts whole milliseconds, so it may run a little ahead. That earns no credit.
    const double head_start_ms = std::max(-percentile(late_ms, 0), 0.0);
    const double p99_ms = percentile(late_ms, 0.99) + head_start_ms;
    const double period_ms =
        std::reduce(m_sleeps_ms.begin(), m_sleeps_ms.end()) / m_sleeps_ms.size();
    const long tenth = std::ssize(late_ms) / 10;
    // Medians keep single late notes from passing for drift.
    const double drift_ms = percentile({late_ms.end() - tenth, late_ms.end()}, 0.5) -
                            percentile({late_ms.begin(), late_ms.begin() + tenth}, 0.5);

    state.counters["late_p99_ms"] = p99_ms;
    state.counters["late_max_ms"] = percentile(late_ms, 1) + head_start_ms;
    state.counters["sleep_ms"] = period_ms;
    state.counters["sleep_p99_ms"] = percentile(m_sleeps_ms, 0.99);
    state.counters["late_per_sleep"] = p99_ms / period_ms;
    state.counters["drift_ticks"] = drift_ms / tick_ms;
}
