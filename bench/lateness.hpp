#pragma once

#include "engine/perform.hpp"

#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

/// Milliseconds, with their fraction, on a clock that never jumps.
double precise_ms();

/// The value that `share` (0 to 1) of the values do not exceed.
double percentile(std::vector<double> values, double share);

/// Measures how late notes leave an engine, beside a thread that does nothing but sleep 4 ms.
///
/// It plays a pattern of its own on the last channel of the first bus, from the last slot, so that
/// its notes wait for those of every other pattern. Between construction and report() the caller
/// may do anything that leaves this pattern, the transport and the tempo alone.
class lateness_probe {
public:
    /// Starts live playback. The engine is stopped, its playback thread launched and its last slot
    /// empty. From here on its output is discarded.
    explicit lateness_probe(perform& engine);
    lateness_probe(const lateness_probe&) = delete;
    lateness_probe& operator=(const lateness_probe&) = delete;
    ~lateness_probe();

    /// Stops playback and sets these counters:
    ///     late_p99_ms, late_max_ms  how late the notes were,
    ///     sleep_ms, sleep_p99_ms    the period of the sleeping thread: its mean and its tail,
    ///     late_per_sleep            late_p99_ms / sleep_ms, which should not exceed 1.3,
    ///     drift_ticks               how far the end lags behind the start; within 1 either way.
    void report(benchmark::State& state);

private:
    void finish();

    perform& m_engine;
    double m_start_ms = 0;
    std::vector<double> m_notes_ms;
    std::vector<double> m_sleeps_ms;
    std::jthread m_sleeper;
};
