#pragma once

#include "engine/midi_control.hpp"
#include "engine/playback_timing.hpp"
#include "engine/sequence.hpp"
#include "midi/mastermidibus.hpp"

#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <thread>

// The bits of the control status: what a key or a MIDI control is holding.
constexpr int c_status_replace = 1;
constexpr int c_status_snapshot = 2;
constexpr int c_status_queue = 4;

/// The performance: the slots with their patterns, the buses, the transport and both MIDI threads.
///
/// The slots lock is held for one playback pass, for one incoming message, for a start or a stop,
/// and while a slot is filled or emptied. Only the GUI thread fills and empties slots, so it may
/// look at them and use their patterns without that lock. Slot numbers outside the table count as
/// empty slots.
class perform {
public:
    perform();
    perform(const perform&) = delete;
    perform& operator=(const perform&) = delete;
    /// Stops playback, ends every sounding note and joins the threads.
    ~perform();

    /// Opens the buses.
    void init() { m_master_bus.init(); }
    mastermidibus* get_master_midi_bus() { return &m_master_bus; }

    /// Keeps both MIDI threads waiting, so that several changes reach them as one. Never hold it
    /// across drawing or file access, and never ask for it with a pattern's lock held.
    [[nodiscard]] std::unique_lock<mutex> lock_slots() { return std::unique_lock{m_slots_mutex}; }

    // Slots: perform.cpp

    bool is_active(int slot) const { return get_sequence(slot) != nullptr; }
    /// Null for an empty slot.
    sequence* get_sequence(int slot) const
    {
        return within(slot, 0, c_slots - 1) ? m_seqs[slot].get() : nullptr;
    }
    /// Fills an empty slot with a new pattern, or with a copy of `model`, and answers that.
    sequence* new_sequence(int slot, const sequence& model = sequence{});
    /// Places a pattern in the first empty slot from `slot` upward and answers it. If there is
    /// none, or `slot` is not a slot, the answer is null and the pattern stays the caller's.
    sequence* add_sequence(std::unique_ptr<sequence>&& pattern, long slot);
    /// Empties a slot. A pattern that is open in an editor lives on until finish_editing().
    void delete_sequence(int slot);
    /// Empties all slots and screen-set names.
    void clear_all();

    /// Whether an editor is open on the slot's pattern or, if it is empty, on the one it last held.
    bool is_sequence_in_edit(int slot) const;
    /// An editor has closed. If the pattern has lost its slot meanwhile, this destroys it.
    void finish_editing(sequence* pattern);

    // Whether a view must redraw a slot, also because it was emptied; the question clears the flag.
    bool is_dirty_main(int slot);
    bool is_dirty_edit(int slot);
    bool is_dirty_perf(int slot);
    bool is_dirty_names(int slot);

    // Switching patterns: perform_control.cpp

    void sequence_playing_on(int slot);
    void sequence_playing_off(int slot);
    /// Toggles, queues or replaces, as the control status says.
    void sequence_playing_toggle(int slot);
    void mute_all_tracks();

    // For the keys. Neither they nor MIDI control can let go of what the other holds.
    void set_sequence_control_status(int bits) { hold(m_control_status, bits, true); }
    void unset_sequence_control_status(int bits) { hold(m_control_status, bits, false); }
    int get_sequence_control_status() const { return m_control_status | m_midi_control_status; }
    void save_playing_state();
    void restore_playing_state();

    void set_bpm(int bpm);
    int get_bpm() const { return m_master_bus.get_bpm(); }
    /// One step beyond either end wraps around.
    void set_screenset(int set);
    int get_screenset() const { return m_screen_set; }
    /// Names the screen set that MIDI control switches.
    void set_offset(int set) { m_offset = set * c_slots_per_set; }
    const std::string& get_screen_set_notepad(int set) const { return m_screen_set_notepad[set]; }
    void set_screen_set_notepad(int set, const std::string& name);

    // Null beyond the tables. Once the input thread runs, change an entry under lock_slots() only.
    midi_control* get_midi_control_toggle(unsigned index);
    midi_control* get_midi_control_on(unsigned index);
    midi_control* get_midi_control_off(unsigned index);

    /// The toolkit's key values, mapped to positions in the shown screen set.
    std::map<long, long> m_key_map;
    long m_key_bpm_up = '\'';
    long m_key_bpm_down = ';';
    long m_key_replace = 0xffe3;     // Left Control
    long m_key_queue = 0xffe4;       // Right Control
    long m_key_snapshot_1 = 0xffe9;  // Left Alt
    long m_key_snapshot_2 = 0xffea;  // Right Alt
    long m_key_screenset_up = ']';
    long m_key_screenset_down = '[';

    // Song time: perform_song.cpp. The left marker always lies before the right one.

    /// Song mode starts at the left marker.
    void set_left_tick(long tick);
    long get_left_tick() const { return m_left_tick; }
    void set_right_tick(long tick);
    long get_right_tick() const { return m_right_tick; }
    /// Inserts (true) or removes (false) the time between the markers in every pattern.
    void move_triggers(bool direction);
    void copy_triggers();
    void push_trigger_undo();
    void pop_trigger_undo();
    long get_max_trigger() const;
    void clear_sequence_triggers(int slot);

    /// Song mode loops between the markers.
    std::atomic<bool> m_looping = false;

    // Transport and playback thread: perform_transport.cpp

    /// Changes nothing while playback runs.
    void start(bool song_mode);
    /// When this returns, every note has been ended and none will follow.
    void stop();
    /// Stops if playback runs, and starts otherwise.
    void toggle_transport(bool song_mode);
    bool is_running() const { return m_running; }

    /// Plays every pattern up to `tick`, switching queued ones exactly on their boundaries.
    void play(long tick);
    /// Silences and rewinds every pattern; in live mode they stay switched as they were.
    void reset_sequences();
    void off_sequences();
    void set_orig_ticks(long tick);

    void launch_output_thread();
    void output_func();
    /// One pass of the playback thread at the given time; nothing happens while stopped.
    void output_pass(long now_ms);

    /// The tick last played; 0 while stopped. Only the transport writes it.
    std::atomic<long> m_current_tick = 0;

    // Input thread: perform_input.cpp

    /// Makes a pattern the recording target; null hands the input back to MIDI control.
    void set_sequence_input(sequence* target);

    void launch_input_thread();
    void input_func();
    /// Handles every message that is waiting on the input buses.
    void input_pass();
    /// Applies one of the controls that follow the slots in the control tables.
    void handle_midi_control(int index, bool state);

private:
    using control_table = std::array<midi_control, c_midi_controls>;
    using slot_flags = std::bitset<c_slots>;

    /// A pattern that lost its slot while it was open in an editor.
    struct orphan {
        int slot;
        std::unique_ptr<sequence> pattern;
    };

    /// Where playback stands, from a run's first pass to its stop.
    struct run_position {
        long last_pass_ms = 0;
        /// Where MIDI clock stands; it runs on through the song loop.
        fine_ticks clock;
        /// Where the patterns play.
        fine_ticks current;
        /// How long the run has lasted.
        fine_ticks total;
    };

    template <typename Action>
    void for_each_sequence(Action action) const
    {
        for (const auto& pattern : m_seqs) {
            if (pattern)
                action(*pattern);
        }
    }

    std::unique_ptr<sequence> vacate(int slot);
    void retire(sequence& pattern);
    bool is_dirty(int slot, bool (sequence::*ask)(), slot_flags& emptied);

    void hold(std::atomic<int>& status, int bits, bool held);

    long wait_for_start();
    void play_run(long run);
    void begin_run(long now_ms);
    void follow_song_position(bool clock_runs);
    void loop_song(fine_ticks previous);
    void silence_sequences();

    void handle_input(event& message);
    void follow_transport(const event& message);
    void match_midi_controls(const event& message);
    void apply_midi_control(int index, bool state);

    // First, so that the buses close after the patterns have gone.
    mastermidibus m_master_bus;

    mutex m_slots_mutex;
    std::array<std::unique_ptr<sequence>, c_slots> m_seqs;
    std::vector<orphan> m_orphans;
    slot_flags m_saved_playing;
    control_table m_midi_control_toggle{};
    control_table m_midi_control_on{};
    control_table m_midi_control_off{};

    // The GUI thread's own.
    slot_flags m_was_active_main;
    slot_flags m_was_active_edit;
    slot_flags m_was_active_perf;
    slot_flags m_was_active_names;
    std::array<std::string, c_screen_sets> m_screen_set_notepad;

    std::atomic<int> m_control_status = 0;
    std::atomic<int> m_midi_control_status = 0;
    std::atomic<int> m_screen_set = 0;
    std::atomic<int> m_offset = 0;

    // Written under the slots lock.
    std::atomic<long> m_left_tick = 0;
    std::atomic<long> m_right_tick = 4L * c_ticks_per_whole;
    std::atomic<bool> m_running = false;
    /// Counts the starts, so that the playback thread can tell one run from the next.
    std::atomic<long> m_run_count = 0;

    // Read and written under the slots lock.
    bool m_playback_mode = false;
    std::optional<run_position> m_position;
    bool m_use_midi_clock = false;
    /// The clock's sender has sent Stop, and no Continue since.
    bool m_midi_clock_held = false;
    /// The ticks that incoming Clock has added since the last pass.
    long m_midi_clock_ticks = 0;
    /// Where the next pass jumps to.
    std::optional<long> m_midi_song_position;

    condition_var m_condition_var;
    std::atomic<bool> m_output_loop = true;
    std::atomic<bool> m_input_loop = true;
    std::thread m_out_thread;
    std::thread m_in_thread;
};
