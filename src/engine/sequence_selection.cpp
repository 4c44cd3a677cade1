/*
 * Selects, queries and measures the events of a pattern. The two range versions of the select
 * functions walk the list under m_mutex, pass each match to a hit_counter and return its answer,
 * ending early once that is decided. The measuring functions make a fresh pass over the list on
 * each call. The drawing functions instead share m_draw_marker: a pass starts with
 * reset_draw_marker() and then calls one of the get_next functions until the events run out.
 * Mixing those functions in one pass makes each miss what the others consumed.
 */
#include "engine/sequence.hpp"

#include "base/arithmetic.hpp"

#include <algorithm>

namespace {

/// A note without a partner has no length, so a box that starts this much later still hits it.
constexpr long c_lone_note_tolerance = 16;

/// Applies a selection action to hits, one after the other, and works out its answer.
class hit_counter {
public:
    explicit hit_counter(sequence::select_action_e action) : m_action(action) {}

    /// `twin` shares the hit's fate; it may be the hit itself.
    void apply(event& hit, event& twin)
    {
        const auto set_both = [&](bool selected) {
            hit.set_selected(selected);
            twin.set_selected(selected);
        };
        // The answer is a count for e_select_hits, 1 after a hit for e_select_first_hit, 0 or 1
        // for the queries, and stays 0 for deselecting and toggling.
        switch (m_action) {
        case sequence::e_select_hits:
        case sequence::e_select_first_hit:
            set_both(true);
            ++m_answer;
            break;
        case sequence::e_query_selected_hit: m_answer = hit.is_selected() ? 1 : 0; break;
        case sequence::e_query_any_hit: m_answer = 1; break;
        case sequence::e_deselect_hits: set_both(false); break;
        // The new state comes from the hit alone, so a twin that differed from it ends up equal to
        // it rather than flipped.
        case sequence::e_toggle_hits: set_both(!hit.is_selected()); break;
        }
    }

    // Selecting hits has to reach the rest of them, so a positive count does not end it. A query
    // for a selected hit goes on past unselected ones because they leave the answer at 0.
    bool decided() const { return m_answer > 0 && m_action != sequence::e_select_hits; }
    int answer() const { return m_answer; }

private:
    sequence::select_action_e m_action;
    int m_answer = 0;
};

}  // namespace

void event_box::include(const event& e)
{
    tick_s = std::min(tick_s, e.get_timestamp());
    tick_f = std::max(tick_f, e.get_timestamp());
    note_l = std::min(note_l, e.get_note());
    note_h = std::max(note_h, e.get_note());
}

void sequence::select_events(unsigned char status, unsigned char cc, bool inverse)
{
    // Inverting flips the matching events one by one; events of another kind keep their state.
    select_events(0, c_max_tick, status, cc, inverse ? e_toggle_hits : e_select_hits);
}

int sequence::select_events(long tick_s, long tick_f, unsigned char status, unsigned char cc,
                            select_action_e action)
{
    const std::lock_guard guard{m_mutex};
    hit_counter hits{action};
    for (event& e : m_list_events.between(tick_s, tick_f)) {
        if (e.is_kind(status, cc))
            hits.apply(e, e);
        if (hits.decided())
            break;
    }
    return hits.answer();
}

// The box arrives as two corners, so the high note comes before the low one in the arguments.
int sequence::select_note_events(long tick_s, int note_h, long tick_f, int note_l,
                                 select_action_e action)
{
    const std::lock_guard guard{m_mutex};
    hit_counter hits{action};
    // The walk runs on past tick_f because a linked note is judged at its note-off, which may lie
    // far behind the box.
    for (event& e : m_list_events.between(tick_s - c_lone_note_tolerance, c_max_tick)) {
        if (!e.is_note() || !within(e.get_note(), note_l, note_h))
            continue;
        // With a box from 100 to 200 the walk begins at 84. A lone note at 90 is a hit, but a
        // linked note that ended at 90 is not, as its note-off must reach tick_s.
        if (!e.is_linked()) {
            if (e.get_timestamp() <= tick_f)
                hits.apply(e, e);
        } else if (e.is_note_off()) {
            // A linked note-on takes neither branch, so a pair counts once. The test is for
            // overlap: a note that spans the whole box is a hit too.
            event& note_on = *e.get_linked();
            if (note_on.get_timestamp() <= tick_f && e.get_timestamp() >= tick_s)
                hits.apply(e, note_on);
        }
        if (hits.decided())
            break;
    }
    return hits.answer();
}

void sequence::unselect()
{
    const std::lock_guard guard{m_mutex};
    for (event& e : m_list_events)
        e.unselect();
}

int sequence::get_num_selected_events(unsigned char status, unsigned char cc) const
{
    const std::lock_guard guard{m_mutex};
    // The two halves of a linked note are separate events here, each judged by its own kind and
    // selection.
    return static_cast<int>(std::ranges::count_if(
        m_list_events, [&](const event& e) { return e.is_selected() && e.is_kind(status, cc); }));
}

event_box sequence::get_selected_box() const
{
    const std::lock_guard guard{m_mutex};
    event_box box;
    for (const event& e : m_list_events) {
        if (e.is_selected())
            box.include(e);
    }
    return box;
}

int sequence::get_highest_note_event() const
{
    const std::lock_guard guard{m_mutex};
    // Without notes the answer stays 0, while get_lowest_note_event() then answers
    // c_max_midi_value, so the two come out in reverse order.
    int highest = 0;
    for (const event& e : m_list_events) {
        if (e.is_note())
            highest = std::max(highest, e.get_note());
    }
    return highest;
}

int sequence::get_lowest_note_event() const
{
    const std::lock_guard guard{m_mutex};
    int lowest = c_max_midi_value;
    for (const event& e : m_list_events) {
        if (e.is_note())
            lowest = std::min(lowest, e.get_note());
    }
    return lowest;
}

std::optional<tick_span> sequence::intersectNotes(long position, int note) const
{
    const std::lock_guard guard{m_mutex};
    for (const event& e : m_list_events) {
        if (!e.is_note_on() || !e.is_linked() || e.get_note() != note)
            continue;
        const tick_span span{e.get_timestamp(), e.get_linked()->get_timestamp()};
        if (within(position, span.start, span.end))
            return span;
    }
    return std::nullopt;
}

std::optional<long> sequence::intersectEvents(long tick_s, long tick_f) const
{
    const std::lock_guard guard{m_mutex};
    // The search reaches back by the width of the range, so a click on the body of an event finds
    // it. For 100 to 106 it starts at 94: an event at 97 is found, one at 101 is too late.
    const std::size_t index = m_list_events.index_at(tick_s - (tick_f - tick_s));
    if (index == m_list_events.size() || m_list_events[index].get_timestamp() > tick_s)
        return std::nullopt;
    return m_list_events[index].get_timestamp();
}

void sequence::reset_draw_marker()
{
    const std::lock_guard guard{m_mutex};
    m_draw_marker = 0;
}

drawn_note sequence::get_next_note_event()
{
    while (const event* e = get_next_event()) {
        // A linked note is reported at its note-on, together with its end, so its note-off is
        // passed over.
        if (!e->is_note() || (e->is_note_off() && e->is_linked()))
            continue;
        const draw_kind_e lone = e->is_note_on() ? e_draw_lone_on : e_draw_lone_off;
        return {.kind = e->is_linked() ? e_draw_linked : lone,
                .start = e->get_timestamp(),
                .end = e->is_linked() ? e->get_linked()->get_timestamp() : 0,
                .note = e->get_note(),
                .velocity = e->get_note_velocity(),
                .selected = e->is_selected()};
    }
    return {};
}

const event* sequence::get_next_event(unsigned char status, unsigned char cc)
{
    const event* e = get_next_event();
    while (e != nullptr && !e->is_kind(status, cc))
        e = get_next_event();
    return e;
}

const event* sequence::get_next_event()
{
    // The marker is an index checked against the current size, so a list that shrinks during a
    // pass ends the pass. The pointer leads into the list itself and should not be kept across
    // changes to it.
    return m_draw_marker < m_list_events.size() ? &m_list_events[m_draw_marker++] : nullptr;
}
