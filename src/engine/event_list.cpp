#include "engine/event_list.hpp"

#include "base/constants.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace {

/// Note-ons of one pitch that wait for their note-offs, oldest first.
class waiting_notes {
public:
    void push(event& note_on) { m_notes.push_back(&note_on); }

    event* pop()
    {
        if (m_notes.empty())
            return nullptr;
        event* oldest = m_notes[m_first++];
        if (m_first == m_notes.size()) {
            m_notes.clear();
            m_first = 0;
        }
        return oldest;
    }

private:
    std::vector<event*> m_notes;
    std::size_t m_first = 0;
};

void clear_links(std::vector<event>& events)
{
    for (event& e : events)
        e.clear_link();
}

/// Pairs the notes that take part: overlapping notes of one pitch end in the order they began.
void pair_notes(std::vector<event>& events, const auto& takes_part)
{
    std::array<waiting_notes, c_midi_values> waiting;
    for (event& e : events) {
        if (!e.is_note() || !takes_part(e))
            continue;
        if (e.is_note_on()) {
            waiting[e.get_note()].push(e);
        } else if (event* note_on = waiting[e.get_note()].pop()) {
            note_on->link(&e);
            e.link(note_on);
        }
    }
}

int notes_begun_by(const event& note)
{
    return note.is_note_on() ? 1 : -1;
}

/// Per pitch, how many more note-ons than note-offs are selected.
std::array<int, c_midi_values> surplus_of_selected_note_ons(const std::vector<event>& events)
{
    std::array<int, c_midi_values> surplus{};
    for (const event& e : events) {
        if (e.is_selected() && e.is_note())
            surplus[e.get_note()] += notes_begun_by(e);
    }
    return surplus;
}

/// Flags the events where a pitch is struck again on the very tick that it ends. This counts notes
/// rather than follow links, which know nothing of a note that reaches around the pattern's end.
void find_restrikes(std::vector<event>& events)
{
    struct pitch_state {
        int lone_ons = 0;
        int lone_offs = 0;
        int open = 0;
        /// The first event of the latest tick that has one, and the notes open before it.
        event* first = nullptr;
        int older = 0;
    };
    std::array<pitch_state, c_midi_values> pitches;
    for (const event& e : events) {
        if (e.is_note() && !e.is_linked())
            ++(e.is_note_on() ? pitches[e.get_note()].lone_ons : pitches[e.get_note()].lone_offs);
    }
    for (pitch_state& pitch : pitches)
        pitch.open = std::min(pitch.lone_ons, pitch.lone_offs);

    for (event& e : events) {
        if (!e.is_note())
            continue;
        e.set_restrike(false);
        pitch_state& pitch = pitches[e.get_note()];
        if (pitch.first == nullptr || pitch.first->get_timestamp() != e.get_timestamp()) {
            pitch.first = &e;
            pitch.older = pitch.open;
        } else if (e.is_note_off() && pitch.first->is_note_on() && pitch.older-- > 0) {
            pitch.first->set_restrike(true);
            e.set_restrike(true);
        }
        pitch.open = std::max(pitch.open + notes_begun_by(e), 0);
    }
}

/// Turns each run of equal events of a sorted list around.
void reverse_equals(std::vector<event>& events)
{
    for (auto run = events.begin(); run != events.end();) {
        const auto end = std::find_if(run, events.end(), [&](const event& e) { return *run < e; });
        std::reverse(std::exchange(run, end), end);
    }
}

/// Fills `events` from the back, and so needs no third list.
void merge_sorted(std::vector<event>& events, std::vector<event>& added,
                  event_list::placement where)
{
    const auto makes_way = [where](const event& old, const event& newcomer) {
        return where == event_list::placement::before_equals ? !(old < newcomer) : newcomer < old;
    };
    std::size_t unmoved = events.size();
    events.resize(unmoved + added.size());
    std::size_t gap_end = events.size();
    for (; !added.empty(); added.pop_back()) {
        while (unmoved > 0 && makes_way(events[unmoved - 1], added.back()))
            events[--gap_end] = std::move(events[--unmoved]);
        events[--gap_end] = std::move(added.back());
    }
}

}  // namespace

std::size_t event_list::index_at(long tick, std::size_t guess) const
{
    const auto earlier = [tick](const event& e) { return e.get_timestamp() < tick; };
    const bool guessed = guess <= size() && (guess == 0 || earlier(m_events[guess - 1])) &&
                         (guess == size() || !earlier(m_events[guess]));
    return guessed ? guess : std::partition_point(begin(), end(), earlier) - begin();
}

std::span<event> event_list::between(long first, long last)
{
    const std::size_t from = index_at(first);
    const std::size_t to = std::max(from, index_at(last + 1));
    return std::span{m_events}.subspan(from, to - from);
}

void event_list::insert(const event& added)
{
    event* inserted = &*m_events.insert(std::lower_bound(begin(), end(), added), added);
    inserted->clear_link();

    // Partners on either side of the new event are now one further apart.
    const event* last = &m_events.back();
    for (event* later = inserted + 1; later <= last; ++later) {
        if (!later->is_linked() || later->get_linked() > inserted)
            continue;
        event* earlier = later->get_linked() - 1;
        earlier->link(later);
        later->link(earlier);
    }
}

void event_list::make_room()
{
    if (m_events.capacity() < size() + size() / 2)
        m_events.reserve(2 * size());
}

void event_list::merge(std::vector<event> added, placement where)
{
    if (!std::is_sorted(added.begin(), added.end()))
        std::stable_sort(added.begin(), added.end());
    if (where == placement::before_equals)
        reverse_equals(added);

    if (empty())
        m_events = std::move(added);
    else
        merge_sorted(m_events, added, where);
    link_all();
}

bool event_list::erase_marked()
{
    if (std::erase_if(m_events, [](const event& e) { return e.is_marked(); }) == 0)
        return false;
    clear_links(m_events);
    return true;
}

void event_list::link_all()
{
    clear_links(m_events);
    link_new();
}

void event_list::link_new()
{
    pair_notes(m_events, [](const event& e) { return !e.is_linked(); });
    find_restrikes(m_events);
}

void event_list::link_selection_apart()
{
    const auto surplus = surplus_of_selected_note_ons(m_events);
    const auto apart = [&](const event& e) {
        return e.is_selected() && surplus[e.get_note()] == 0;
    };
    clear_links(m_events);
    pair_notes(m_events, apart);
    pair_notes(m_events, std::not_fn(apart));
}

void event_list::complete_selected_notes()
{
    auto surplus = surplus_of_selected_note_ons(m_events);
    for (event& e : m_events) {
        if (!e.is_selected() || !e.is_linked() || e.get_linked()->is_selected())
            continue;
        int& excess = surplus[e.get_note()];
        if (excess * notes_begun_by(e) > 0) {
            excess -= notes_begun_by(e);
            e.get_linked()->select();
        }
    }
}
