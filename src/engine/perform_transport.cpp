#include "engine/perform.hpp"

#include "base/globals.hpp"
#include "base/timing.hpp"

#include <cassert>
#include <cstdio>
#include <utility>

namespace {

void output_thread_func(perform* p)
{
    assert(p);
    request_timer_resolution();
    p->output_func();
}

}  // namespace

void perform::start(bool song_mode)
{
    const std::lock_guard guard{m_slots_mutex};
    if (m_running)
        return;
    m_playback_mode = song_mode;
    if (song_mode)
        off_sequences();  // From here on the triggers switch them.

    const std::lock_guard handshake{m_condition_var};
    ++m_run_count;
    m_running = true;
    m_condition_var.signal();
}

void perform::stop()
{
    // The lock waits for a pass that is under way, and the next one finds nothing to do.
    const std::lock_guard guard{m_slots_mutex};
    m_running = false;
    reset_sequences();
    m_playback_mode = false;  // Patterns armed from here on are for a live run.
    for (const orphan& o : m_orphans)
        o.pattern->off_playing_notes();
    m_use_midi_clock = false;
    m_midi_clock_held = false;
    m_current_tick = 0;
    if (std::exchange(m_position, std::nullopt))
        m_master_bus.stop();
}

void perform::toggle_transport(bool song_mode)
{
    const std::lock_guard guard{m_slots_mutex};
    if (m_running)
        stop();
    else
        start(song_mode);
}

void perform::play(long tick)
{
    const std::lock_guard guard{m_slots_mutex};
    m_current_tick = tick;
    for_each_sequence([&](sequence& pattern) {
        const std::lock_guard no_switching{pattern};
        if (pattern.get_queued() && pattern.get_queued_tick() <= tick) {
            pattern.play(pattern.get_queued_tick() - 1, m_playback_mode);
            pattern.toggle_playing();
        }
        pattern.play(tick, m_playback_mode);
    });
    m_master_bus.flush();
}

void perform::reset_sequences()
{
    const std::lock_guard guard{m_slots_mutex};
    for_each_sequence([&](sequence& pattern) {
        const bool stays_on = pattern.get_playing() && !m_playback_mode;
        pattern.off_playing_notes();
        pattern.set_playing(false);
        pattern.zero_markers();
        pattern.set_playing(stays_on);
    });
    m_master_bus.flush();
}

void perform::off_sequences()
{
    const std::lock_guard guard{m_slots_mutex};
    for_each_sequence([](sequence& pattern) { pattern.set_playing(false); });
}

void perform::set_orig_ticks(long tick)
{
    const std::lock_guard guard{m_slots_mutex};
    for_each_sequence([&](sequence& pattern) { pattern.set_orig_tick(tick); });
}

void perform::silence_sequences()
{
    for_each_sequence([](sequence& pattern) { pattern.off_playing_notes(); });
}

void perform::launch_output_thread()
{
    m_out_thread = std::thread{output_thread_func, this};
}

void perform::output_func()
{
    while (m_output_loop)
        play_run(wait_for_start());
}

/// Answers the number of the run to play; also returns when the thread is to end.
long perform::wait_for_start()
{
    const std::lock_guard handshake{m_condition_var};
    while (m_output_loop && !m_running)
        m_condition_var.wait();
    return m_run_count;
}

void perform::play_run(long run)
{
    playback_stats stats{clock_ms()};
    while (m_output_loop && m_running && m_run_count == run) {
        const long now_ms = clock_ms();
        output_pass(now_ms);
        if (global_stats) {
            const std::lock_guard guard{m_slots_mutex};
            if (m_position)
                stats.count_clocks(m_position->total.whole(), now_ms);
        }

        const long rest_ms = pass_sleep_ms(get_bpm(), clock_ms() - now_ms);
        if (rest_ms > 0)
            sleep_ms(rest_ms);
        else if (global_stats)
            std::printf("underrun\n");
        if (global_stats)
            stats.count_pass(clock_ms());
    }
    if (global_stats)
        stats.print_histograms(get_bpm());
}

void perform::output_pass(long now_ms)
{
    const std::lock_guard guard{m_slots_mutex};
    if (!m_running)
        return;
    if (m_position)
        follow_song_position(true);
    else
        begin_run(now_ms);

    run_position& position = *m_position;
    const long elapsed_ms = now_ms - std::exchange(position.last_pass_ms, now_ms);
    const long clocked_ticks = std::exchange(m_midi_clock_ticks, 0);
    if (m_midi_clock_held && clocked_ticks == 0) {
        // Even the events of this very tick wait for Continue: their notes would hang until then.
        m_current_tick = position.current.whole();
        return;
    }

    const fine_ticks elapsed =
        m_use_midi_clock ? fine_ticks{clocked_ticks}
                         : fine_ticks::elapsed(elapsed_ms, get_bpm(), m_master_bus.get_ppqn());
    const fine_ticks previous = position.current;
    position.clock += elapsed;
    position.current += elapsed;
    position.total += elapsed;

    if (m_looping && m_playback_mode && position.current.whole() >= m_right_tick)
        loop_song(previous);
    play(position.current.whole());
    m_master_bus.clock(position.clock.whole());

    // These were the last pulses before the sender's Stop.
    if (m_midi_clock_held)
        silence_sequences();
}

void perform::begin_run(long now_ms)
{
    const long starting_tick = m_playback_mode ? m_left_tick.load() : 0;
    m_position = {now_ms, fine_ticks{starting_tick}, fine_ticks{starting_tick}, fine_ticks{}};
    if (m_playback_mode) {
        off_sequences();  // A switch queued since start() has a boundary counted from tick 0.
        set_orig_ticks(starting_tick);
    }
    follow_song_position(false);
    m_master_bus.init_clock(m_position->clock.whole());
}

/// Jumps to an incoming Song Position, if one is waiting.
void perform::follow_song_position(bool clock_runs)
{
    const std::optional<long> tick = std::exchange(m_midi_song_position, std::nullopt);
    if (!tick)
        return;
    m_position->clock = m_position->current = m_position->total = fine_ticks{*tick};
    for_each_sequence([&](sequence& pattern) { pattern.jump_to(*tick); });
    if (clock_runs)
        m_master_bus.jump_clock(*tick);
}

/// Takes playback, which has reached the right marker from `previous`, back to the left one.
void perform::loop_song(fine_ticks previous)
{
    fine_ticks& current = m_position->current;
    if (previous.whole() < m_right_tick) {
        play(m_right_tick - 1);
        current = current.looped(m_left_tick, m_right_tick);
    } else {
        // The loop was closed behind us; the distance from the marker is not time to make up.
        current = fine_ticks{m_left_tick};
    }
    reset_sequences();
    set_orig_ticks(m_left_tick);
}
