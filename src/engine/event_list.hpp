#pragma once

#include "midi/event.hpp"

#include <cstddef>
#include <span>
#include <vector>

/// A pattern's events: always sorted, with each note-on linked to its note-off where it has one.
///
/// The events lie side by side in memory, so playback finds a tick without walking to it and a
/// view's walk is over quickly. Callers may change flags and data in place, but no tick or status.
class event_list {
public:
    /// Where a new event goes among those of the same tick and rank.
    enum class placement { before_equals, after_equals };

    auto begin() { return m_events.begin(); }
    auto end() { return m_events.end(); }
    auto begin() const { return m_events.begin(); }
    auto end() const { return m_events.end(); }
    std::size_t size() const { return m_events.size(); }
    bool empty() const { return m_events.empty(); }
    const event& operator[](std::size_t index) const { return m_events[index]; }

    /// The index of the first event at or after `tick`; found at once if `guess` is right.
    std::size_t index_at(long tick, std::size_t guess = 0) const;
    /// The events from tick `first` to tick `last`, both included.
    std::span<event> between(long first, long last);

    /// Inserts an unlinked copy before its equals. The other notes keep their partners.
    void insert(const event& added);
    /// Makes sure that half as many events again can be inserted without a new allocation.
    void make_room();
    /// Inserts many events as if one by one, in the order given, and pairs all notes afresh.
    void merge(std::vector<event> added, placement where);
    /// Erases the marked events. If there were any, it says so and leaves all notes unpaired.
    bool erase_marked();

    /// Pairs all notes afresh: overlapping notes of one pitch end in the order they began.
    void link_all();
    /// Pairs the notes that have no partner yet in the same way.
    void link_new();
    /// A note dropped inside a longer one of its pitch has crossed links with it. For one edit,
    /// this pairs a pitch's selected events among themselves if they are as many note-ons as
    /// note-offs.
    void link_selection_apart();
    /// Selects the partners that a pitch lacks to have as many note-ons selected as note-offs.
    void complete_selected_notes();

private:
    std::vector<event> m_events;
};

/// Marks an event of a list for removal, and its partner with it.
inline void mark_with_partner(event& doomed)
{
    doomed.mark();
    if (doomed.is_linked())
        doomed.get_linked()->mark();
}
