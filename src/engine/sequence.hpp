#pragma once

#include "base/constants.hpp"
#include "base/mutex.hpp"
#include "engine/event_list.hpp"
#include "engine/scales.hpp"
#include "engine/track_format.hpp"
#include "engine/trigger.hpp"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

class mastermidibus;

constexpr const char* c_dummy = "Untitled";
constexpr long c_min_pattern_length = c_ticks_per_sixteenth;

enum draw_kind_e { e_draw_end, e_draw_linked, e_draw_lone_on, e_draw_lone_off };

/// A note as the draw walk reports it. A note without a partner has an `end` of 0.
struct drawn_note {
    draw_kind_e kind = e_draw_end;
    long start = 0;
    long end = 0;
    int note = 0;
    int velocity = 0;
    bool selected = false;
};

/// The ticks from `start` to `end`, both included.
struct tick_span {
    long start = 0;
    long end = 0;
};

/// The ticks and first data bytes that some events span. It starts inside out, around nothing.
struct event_box {
    long tick_s = c_beat_limit * c_ticks_per_quarter;
    int note_h = 0;
    long tick_f = 0;
    int note_l = c_midi_values;

    void include(const event& e);
};

/// One pattern: a loop of MIDI events, and the triggers that place it in the song.
///
/// Every operation that touches the events, the triggers or the play state takes the pattern's
/// lock; the plain getters read atomics. Only the GUI thread uses the name, the clipboards and the
/// editor's flags. Where an operation takes `status` and `cc`, see event::is_kind().
class sequence {
public:
    enum select_action_e {
        e_select_hits,         ///< Selects the hits; answers their number.
        e_select_first_hit,    ///< Selects the first hit; answers 1 if there is one.
        e_query_selected_hit,  ///< Answers 1 if a hit is selected.
        e_query_any_hit,       ///< Answers 1 if there is a hit.
        e_deselect_hits,
        e_toggle_hits,
    };

    enum class trigger_part { start_edge, end_edge, whole };

    sequence() = default;
    /// A copy takes the music (events, triggers, name, length, time signature, bus and channel)
    /// and is switched off at tick 0. It takes no mute, undo steps, selected trigger, recording or
    /// editor state.
    sequence(const sequence& other);
    sequence& operator=(const sequence& other);
    ~sequence() = default;

    void lock() const { m_mutex.lock(); }
    void unlock() const { m_mutex.unlock(); }

    // Properties: sequence.cpp

    void set_name(const std::string& name);
    const char* get_name() const { return m_name.c_str(); }
    /// Beats per measure.
    void set_bpm(long beats);
    long get_bpm() const { return m_bpm; }
    /// Beat width: the note value of one beat.
    void set_bw(long width);
    long get_bw() const { return m_bw; }
    /// Events at or beyond the new end are dropped with their partners.
    void set_length(long length, bool adjust_triggers);
    long get_length() const { return m_length; }
    void set_master_midi_bus(mastermidibus* buses);
    void set_midi_bus(unsigned char bus);
    unsigned char get_midi_bus() const { return m_midi_bus; }
    void set_midi_channel(unsigned char channel);
    unsigned char get_midi_channel() const { return m_midi_channel; }
    void set_song_mute(bool mute) { m_song_mute = mute; }
    bool get_song_mute() const { return m_song_mute; }

    /// Asks all four views to redraw the pattern.
    void set_dirty();
    /// Asks all views but the pattern editor.
    void set_dirty_mp();
    // Each view polls its own flag, which the question clears.
    bool is_dirty_main() { return m_dirty_main.exchange(false); }
    bool is_dirty_edit() { return m_dirty_edit.exchange(false); }
    bool is_dirty_perf() { return m_dirty_perf.exchange(false); }
    bool is_dirty_names() { return m_dirty_names.exchange(false); }

    /// A pattern editor is open on the pattern. Cleared by perform::finish_editing().
    bool m_editing = false;
    /// Asks the open editor to come to the front.
    bool m_raise = false;

    // Playback, recording and thru: sequence_playback.cpp

    /// Also drops a queued switch.
    void set_playing(bool playing);
    void toggle_playing();
    bool get_playing() const { return m_playing; }
    /// Queues a switch for the next pattern boundary, or withdraws it.
    void toggle_queued();
    bool get_queued() const { return m_queued; }
    long get_queued_tick() const { return m_queued_tick; }

    /// Plays from where the last call ended up to and including song tick `tick`.
    void play(long tick, bool song_mode);
    void zero_markers() { set_orig_tick(0); }
    /// Sets the song tick that play() goes on from.
    void set_orig_tick(long tick);
    /// Ends the sounding notes and goes on from `tick`, taking a queued switch along.
    void jump_to(long tick);
    /// The play position within the pattern.
    long get_last_tick() const;
    long get_trigger_offset() const { return m_trigger_offset; }

    /// Sends an event and keeps count of the sounding notes; a note-off for a silent note is not
    /// sent.
    void put_event_on_bus(const event& message);
    void off_playing_notes();
    /// Ends the notes held through thru, whose note-offs will no longer come this way.
    void off_thru_notes();
    // Previews; these notes are not counted, so the caller ends them.
    void play_note_on(int note);
    void play_note_off(int note);

    void set_recording(bool recording);
    bool get_recording() const { return m_recording; }
    void set_thru(bool thru);
    bool get_thru() const { return m_thru; }
    /// Records and passes through an incoming event that is stamped with its song tick.
    void stream_event(event incoming);
    void link_new();

    // Editing and undo: sequence_edit.cpp. Nothing here pushes an undo step by itself.

    /// Inserts before events of the same tick and rank, and pairs no notes.
    void add_event(const event& added);
    /// Inserts many events at once, keeping the order of those of the same tick and rank.
    void add_events(std::vector<event> added);
    /// With `paint`, the event replaces what the same stroke has painted at this tick.
    void add_event(long tick, unsigned char status, unsigned char d1, unsigned char d2, bool paint);
    void add_note(long tick, long length, int note, bool paint);
    /// Ends a pencil stroke.
    void unpaint_all();

    void mark_selected();
    void remove_marked();
    /// Pairs the notes afresh and drops the events outside the pattern with their partners.
    void verify_and_link();

    void move_selected_notes(long delta_tick, int delta_note);
    void grow_selected(long delta);
    void stretch_selected(long delta);
    /// Moves the selected events of a kind 1/`divide` of the way to the nearest multiple of
    /// `snap`; with `linked` their partners move as far.
    void quanize_events(unsigned char status, unsigned char cc, long snap, int divide, bool linked);
    void transpose_notes(int steps, c_music_scales scale);
    /// Sets the values of a kind along a line; only the selected ones if any is selected.
    void change_event_data_range(long tick_s, long tick_f, unsigned char status, unsigned char cc,
                                 int data_s, int data_f);
    void increment_selected(unsigned char status, unsigned char cc);
    void decrement_selected(unsigned char status, unsigned char cc);

    /// Fills the clipboard that all patterns share.
    void copy_selected();
    /// Pastes with the first event at `tick` and, if that is a note, the highest note on `note`.
    void paste_selected(long tick, int note);
    /// All zeros while the clipboard is empty.
    static event_box get_clipboard_box();

    void push_undo();
    void pop_undo();

    // Selection, queries and draw walks: sequence_selection.cpp

    /// Selects every event of a kind or, with `inverse`, toggles it.
    void select_events(unsigned char status, unsigned char cc, bool inverse);
    int select_events(long tick_s, long tick_f, unsigned char status, unsigned char cc,
                      select_action_e action);
    /// The hits are the notes that meet the box; a note-on and its note-off count as one.
    int select_note_events(long tick_s, int note_h, long tick_f, int note_l,
                           select_action_e action);
    void unselect();
    int get_num_selected_events(unsigned char status, unsigned char cc) const;
    event_box get_selected_box() const;

    /// 0 without notes.
    int get_highest_note_event() const;
    /// 127 without notes.
    int get_lowest_note_event() const;
    /// The note of this pitch that spans `position`.
    std::optional<tick_span> intersectNotes(long position, int note) const;
    /// The tick of the first event of any kind at `tick_s` or up to tick_f - tick_s before it.
    std::optional<long> intersectEvents(long tick_s, long tick_f) const;

    // The caller holds the lock from the reset to the walk's end, and for as long as it uses the
    // events it was given. At the end the answer is e_draw_end or null.
    void reset_draw_marker();
    drawn_note get_next_note_event();
    const event* get_next_event(unsigned char status, unsigned char cc);
    const event* get_next_event();

    // Triggers: sequence_triggers.cpp. Nothing here raises a dirty flag.

    /// Trims or removes the triggers it overlaps. With `adjust` the offset is normalised.
    void add_trigger(long tick, long length, long offset, bool adjust);
    /// The offset brought into 0..length-1.
    long adjust_offset(long offset) const;
    /// Keeps a beginning of the pattern on the same song tick, near each trigger's start, once the
    /// length is `new_length`.
    void adjust_trigger_offsets_to_legnth(long new_length);

    bool get_trigger_state(long tick) const;
    std::optional<tick_span> intersectTriggers(long tick) const;
    /// The end of the last trigger; 0 without triggers.
    long get_max_trigger() const;
    bool select_trigger(long tick);
    void unselect_triggers();
    // Of the last selected trigger; -1 without one.
    long get_selected_trigger_start_tick() const;
    long get_selected_trigger_end_tick() const;

    void del_trigger(long tick);
    void del_selected_trigger();
    void clear_triggers();
    void copy_selected_trigger();
    void cut_selected_trigger();
    /// Lays a copy right after the trigger that was copied or pasted last.
    void paste_trigger();
    /// Splits the trigger at `tick` in its middle.
    void split_trigger(long tick);
    /// Extends the trigger at `tick_from` to cover the `length` ticks from `tick_to`.
    void grow_trigger(long tick_from, long tick_to, long length);
    /// Drags the first selected trigger as far towards `tick` as its neighbours allow. With
    /// `adjust_offset` its content moves along.
    void move_selected_triggers_to(long tick, bool adjust_offset, trigger_part which);
    /// Inserts (true) or removes (false) `distance` ticks of song time at `start`.
    void move_triggers(long start, long distance, bool direction);
    /// Repeats `distance` ticks of song time from `start`.
    void copy_triggers(long start, long distance);

    // As the event walks.
    void reset_draw_trigger_marker();
    const trigger* get_next_trigger();

    void push_trigger_undo();
    void pop_trigger_undo();

    // Song files: sequence_track.cpp

    /// Replaces the list's content with the body of the pattern's track chunk.
    void fill_list(byte_list& list, int slot) const;

private:
    using trigger_list = std::vector<trigger>;
    using note_counts = std::array<int, c_midi_values>;

    void send(const event& message);
    void end_note(const event& note_off);
    void play_triggers(long first, long last);
    void play_span(long first, long last);
    void play_event(const event& due);

    bool erase_marked();
    void replace_marked(std::vector<event> copies, event_list::placement where);
    void step_selected(unsigned char status, unsigned char cc, int step);

    trigger_list::const_iterator find_trigger(long tick) const;
    trigger_list::iterator first_selected_trigger();
    const trigger* last_selected_trigger() const;
    void insert_song_time(long start, long distance);
    void remove_song_time(long start, long distance);
    void shift_triggers(long from, long distance);

    inline static event_list m_list_clipboard;

    mutable mutex m_mutex;

    // What every playback pass reads stands together.
    std::atomic<bool> m_playing = false;
    std::atomic<bool> m_queued = false;
    std::atomic<bool> m_song_mute = false;
    std::atomic<unsigned char> m_midi_bus = 0;
    std::atomic<unsigned char> m_midi_channel = 0;
    std::atomic<long> m_length = c_ticks_per_whole;
    /// The song tick that the next play() starts from.
    std::atomic<long> m_last_tick = 0;
    /// The offset of the trigger in force; 0 in live mode.
    std::atomic<long> m_trigger_offset = 0;
    /// Where play() will most likely find its next event; checked before it is trusted.
    std::size_t m_play_hint = 0;
    event_list m_list_events;
    mastermidibus* m_master_bus = nullptr;

    trigger_list m_list_triggers;
    std::atomic<long> m_queued_tick = 0;
    /// Per pitch, the note-ons sent and not yet ended.
    note_counts m_playing_notes{};
    /// Of those, the ones that came through thru.
    note_counts m_thru_notes{};
    std::atomic<bool> m_recording = false;
    std::atomic<bool> m_thru = false;

    std::string m_name = c_dummy;
    std::atomic<long> m_bpm = 4;
    std::atomic<long> m_bw = 4;

    std::atomic<bool> m_dirty_main = true;
    std::atomic<bool> m_dirty_edit = true;
    std::atomic<bool> m_dirty_perf = true;
    std::atomic<bool> m_dirty_names = true;

    std::size_t m_draw_marker = 0;
    std::size_t m_draw_trigger_marker = 0;
    std::optional<trigger> m_trigger_clipboard;
    std::vector<event_list> m_undo_events;
    std::vector<trigger_list> m_undo_triggers;
};
