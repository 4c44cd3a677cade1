/*
 * Builds the editor's popup menus and carries out the edits picked from the tool menu. Each fill
 * function adds items whose handlers keep their own copy of the value they stand for, so nothing
 * changes until an item is picked. Handlers for settings go through the window's setters, while
 * the tools end in do_action, which uses the snap, scale and data kind in force when it runs.
 * Labels and icons are read from the pattern and the engine during filling, so a menu has to be
 * filled again to show later changes.
 */
#include "ui/pattern_editor/seqedit.hpp"

#include "base/text.hpp"
#include "ui/common/icons.hpp"
#include "ui/common/labels.hpp"
#include "ui/pattern_editor/music_tables.hpp"

#include <bitset>
#include <cstdlib>

namespace {

constexpr std::array c_zooms{1, 2, 4, 8, 16, 32};
constexpr std::array c_lengths{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64};
// Fractions of a whole note.
constexpr std::array c_straight_notes{2, 4, 8, 16, 32, 64, 128};
// Three of these take the time of two straight notes whose divisor is two thirds as large: 3 x
// 1/12 is a quarter, and so is 2 x 1/8.
constexpr std::array c_triplet_notes{3, 6, 12, 24, 48, 96, 192};

constexpr int c_controllers_per_menu = 16;
constexpr int c_scale_steps_per_octave = 7;
// What share of the way to the grid an event goes.
constexpr int c_whole_way = 1;
constexpr int c_half_way = 2;

void fill_with_note_values(menu_builder menu, const std::function<void(int ticks)>& choose)
{
    // Takes its own copy of `choose`, because the items call it after this function has returned.
    // The division is in integers, so a divisor that doesn't go evenly into a whole note gives a
    // length rounded down.
    const auto choose_fraction = [choose](int divisor) { choose(c_ticks_per_whole / divisor); };
    menu.item("1", [=] { choose_fraction(1); });
    menu.numbers("1/%d", c_straight_notes, choose_fraction);
    menu.separator();
    menu.numbers("1/%d", c_triplet_notes, choose_fraction);
}

/// Which kinds of event a pattern holds.
class kind_census {
public:
    // Walks the pattern once and sets a bit for each event's kind. An event's first data byte
    // matters only for control changes, so a note of any pitch counts as the same kind.
    explicit kind_census(sequence& pattern)
    {
        // The read position belongs to the pattern, not to this object. The lock therefore covers
        // both the reset and the whole walk, or another reader could move the position and make
        // the census miss events.
        const std::lock_guard guard{pattern};
        pattern.reset_draw_marker();
        while (const event* e = pattern.get_next_event())
            m_present.set(index_of({e->get_status(), e->get_data1()}));
    }

    bool has(event_kind kind) const { return m_present.test(index_of(kind)); }

private:
    /// Controller numbers lie below all status bytes.
    static std::size_t index_of(event_kind kind)
    {
        return kind.status == c_control_change ? kind.cc : kind.status;
    }

    // One bit for each value of a byte, so controller numbers and status bytes share the set
    // without a range check.
    std::bitset<256> m_present;
};

Gtk::Image& create_menu_image(bool present)
{
    return icon(present ? menu_full_xpm : menu_empty_xpm);
}

}  // namespace

void seqedit::fill_zoom_menu(menu_builder menu)
{
    menu.numbers("1:%d", c_zooms, [this](int zoom) { set_zoom(zoom); });
}

void seqedit::fill_snap_menu(menu_builder menu)
{
    fill_with_note_values(menu, [this](int ticks) { set_snap(ticks); });
}

void seqedit::fill_note_length_menu(menu_builder menu)
{
    fill_with_note_values(menu, [this](int ticks) { set_note_length(ticks); });
}

void seqedit::fill_key_menu(menu_builder menu)
{
    for (int key = 0; key < c_semitones_per_octave; ++key)
        menu.item(c_key_text[key], [this, key] { set_key(key); });
}

void seqedit::fill_scale_menu(menu_builder menu)
{
    for (const c_music_scales scale : {c_scale_off, c_scale_major, c_scale_minor})
        menu.item(c_scales_text[scale], [this, scale] { set_scale(scale); });
}

void seqedit::fill_length_menu(menu_builder menu)
{
    menu.numbers("%d", c_lengths, [this](int bars) { set_measures(bars); });
}

void seqedit::fill_event_menu(menu_builder menu)
{
    // Taken once before any item is made, so each of the many controller items costs a bit test
    // and not another walk through the pattern.
    const kind_census census{m_seq};
    // The census is borrowed by reference, which is enough while the menu is being filled. The
    // click handler runs later and so holds only `this` and a copy of the kind.
    const auto offer = [&](menu_builder& in, const std::string& label, event_kind kind) {
        in.item(label, create_menu_image(census.has(kind)), [this, kind] { set_data_type(kind); });
    };

    offer(menu, "Note On Velocity", {c_note_on});
    menu.separator();
    offer(menu, "Note Off Velocity", {c_note_off});
    offer(menu, "AfterTouch", {c_aftertouch});
    offer(menu, "Program Change", {c_program_change});
    offer(menu, "Channel Pressure", {c_channel_pressure});
    offer(menu, "Pitch Wheel", {c_pitch_wheel});
    menu.separator();
    for (int first = 0; first < c_midi_values; first += c_controllers_per_menu) {
        // The first submenu runs from 0 to 15, the next from 16 to 31. The last one isn't cut
        // short, so c_midi_values has to be a multiple of the submenu size.
        const int last = first + c_controllers_per_menu - 1;
        menu_builder controllers = menu.submenu(formatted("Controls %d-%d", first, last));
        for (int cc = first; cc <= last; ++cc)
            offer(controllers, controller_label(cc),
                  {c_control_change, static_cast<unsigned char>(cc)});
    }
}

void seqedit::fill_sequence_menu(menu_builder menu)
{
    menu.item("Off", [this] { set_background_sequence(-1); });
    menu.separator();
    for (int set = 0; set < c_screen_sets; ++set) {
        // The submenu is made at the first active slot found, so a screen set without patterns
        // leaves no empty entry in the menu.
        std::optional<menu_builder> patterns;
        for (int slot = set * c_slots_per_set; slot < (set + 1) * c_slots_per_set; ++slot) {
            if (!m_perform.is_active(slot))
                continue;
            if (!patterns)
                patterns.emplace(menu.submenu(formatted("[%d]", set)));
            patterns->item(slot_label(slot), [this, slot] { set_background_sequence(slot); });
        }
    }
}

void seqedit::fill_midich_menu(menu_builder menu)
{
    // The labels are those of the bus the pattern uses now. Handlers pass on the channel counted
    // from 0, whatever the label shows.
    for (int channel = 0; channel < c_midi_channels; ++channel)
        menu.item(channel_label(m_seq.get_midi_bus(), channel),
                  [this, channel] { set_midi_channel(channel); });
}

void seqedit::fill_midibus_menu(menu_builder menu)
{
    const mastermidibus& buses = *m_perform.get_master_midi_bus();
    for (int bus = 0; bus < buses.get_num_out_buses(); ++bus)
        menu.item(buses.get_midi_out_bus_name(bus), [this, bus] { set_midi_bus(bus); });
}

void seqedit::fill_tool_menu(menu_builder menu)
{
    const auto offer = [this](menu_builder& in, const char* label, tool action) {
        in.item(label, [this, action] { do_action(action); });
    };

    menu_builder select = menu.submenu("Select");
    offer(select, "All Notes", tool::select_all_notes);
    offer(select, "Inverse Notes", tool::invert_notes);

    menu_builder time = menu.submenu("Modify Time");
    offer(time, "Quantize Selected Notes", tool::quantize_notes);
    offer(time, "Tighten Selected Notes", tool::tighten_notes);

    // The note tools above already cover both note kinds. The event tools act on the kind shown in
    // the data pane, so they are offered only when that is something else.
    if (m_data_kind.status != c_note_on && m_data_kind.status != c_note_off) {
        select.separator();
        offer(select, "All Events", tool::select_all_events);
        offer(select, "Inverse Events", tool::invert_events);
        time.separator();
        offer(time, "Quantize Selected Events", tool::quantize_events);
        offer(time, "Tighten Selected Events", tool::tighten_events);
    }

    fill_pitch_menu(menu.submenu("Modify Pitch"));
}

void seqedit::fill_pitch_menu(menu_builder menu)
{
    // From an octave up to an octave down. Scale steps are named as intervals: one step is a
    // second.
    const auto offer_steps = [this](menu_builder in, tool action, int per_octave,
                                    const auto& names) {
        // Counts down so that the highest transposition is at the top. Zero is skipped, as it
        // would move nothing. `names` is indexed by distance, so it needs entries up to and
        // including `per_octave`.
        for (int steps = per_octave; steps >= -per_octave; --steps) {
            if (steps == 0)
                continue;
            // Semitones are shown as they are. Scale steps move one further from zero, as an
            // interval counts both its ends: 2 steps read +3, -1 reads -2 and 7 read +8. The
            // handler still gets the plain step count.
            const int number = action == tool::transpose ? steps : steps + (steps > 0 ? 1 : -1);
            in.item(formatted("%+d [%s]", number, names[std::abs(steps)]),
                    [this, action, steps] { do_action(action, steps); });
        }
    };

    offer_steps(menu.submenu("Transpose Selected"), tool::transpose, c_semitones_per_octave,
                c_interval_text);
    // Steps along a scale mean nothing while no scale is chosen, so the submenu is then left out.
    if (m_scale != c_scale_off)
        offer_steps(menu.submenu("Harmonic Transpose Selected"), tool::transpose_in_scale,
                    c_scale_steps_per_octave, c_chord_text);
}

// `steps` is used by the two transposing tools alone; the others leave it at 0.
void seqedit::do_action(tool action, int steps)
{
    // The note-ons and note-offs are selected in separate calls, both with the same `inverse`, so
    // that the two ends of a note are treated alike.
    const auto select_notes = [&](bool inverse) {
        m_seq.select_events(c_note_on, 0, inverse);
        m_seq.select_events(c_note_off, 0, inverse);
    };
    // The undo state has to be saved before the events move, or undoing would bring back the moved
    // ones. Selecting saves none. A `divide` of 1 moves events all the way to the grid and 2 moves
    // them half the distance. The final flag is set for note-ons only.
    const auto quantize = [&](event_kind kind, int divide) {
        m_seq.push_undo();
        m_seq.quanize_events(kind.status, kind.cc, m_snap, divide, kind.status == c_note_on);
    };
    const auto transpose = [&](c_music_scales scale) {
        m_seq.push_undo();
        m_seq.transpose_notes(steps, scale);
    };

    const auto [status, cc] = m_data_kind;
    switch (action) {
    case tool::select_all_notes: select_notes(false); break;
    case tool::invert_notes: select_notes(true); break;
    case tool::select_all_events: m_seq.select_events(status, cc, false); break;
    case tool::invert_events: m_seq.select_events(status, cc, true); break;
    case tool::quantize_notes: quantize({c_note_on}, c_whole_way); break;
    case tool::tighten_notes: quantize({c_note_on}, c_half_way); break;
    case tool::quantize_events: quantize(m_data_kind, c_whole_way); break;
    case tool::tighten_events: quantize(m_data_kind, c_half_way); break;
    case tool::transpose: transpose(c_scale_off); break;
    case tool::transpose_in_scale: transpose(m_scale); break;
    }
    // Reached by every tool, those that only select included, because the canvases draw the
    // selection too.
    redraw_canvases();
}
