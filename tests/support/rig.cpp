/*
 * Gives tests an engine on fake devices and a short text notation for what goes into it and comes
 * out. The parsers turn words such as 60@0-96 into events and triggers, and the describing
 * functions turn the engine's state back into the same words, so a test can compare plain strings.
 * A test drives time and input itself: receive() and pass() run one engine pass each on the
 * calling thread. The helpers for files, captured output and waiting stand apart from the engine.
 */
#include "support/rig.hpp"

#include "base/text.hpp"
#include "base/timing.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int c_velocity = 100;
constexpr long c_patience_ms = 60'000;

/// Calls `visit` with each word of a list, less its star, and with whether it had one.
void for_each_word(const std::string& list, auto visit)
{
    // A visitor answers false for a word it cannot use, which ends the walk with an exception that
    // quotes the word. A lone star leaves an empty word for the visitor.
    std::istringstream words{list};
    for (std::string word; words >> word;) {
        const bool starred = word[0] == '*';
        if (!visit(word.c_str() + (starred ? 1 : 0), starred))
            throw std::invalid_argument{"cannot read " + word};
    }
}

void append_word(std::string& list, bool starred, const std::string& word)
{
    // The inner parentheses make the star and the word a string first; two literals could not be
    // added.
    list += (list.empty() ? "" : " ") + ((starred ? "*" : "") + word);
}

// Tries the notations in turn and returns no events for an unreadable word. 60@0-96 gives a
// note-on at 0 and a note-off at 96.
std::vector<event> parse_event(const char* word)
{
    unsigned status = 0;
    int d1 = 0;
    int d2 = 0;
    long start = 0;
    long end = 0;
    if (std::sscanf(word, "%x:%d:%d@%ld", &status, &d1, &d2, &start) == 4)
        return {event{start, static_cast<unsigned char>(status), d1, d2}};
    // This has to come before the general form, which would read 60@-96 as a note-on at tick -96.
    if (std::sscanf(word, "%d@-%ld", &d1, &end) == 2)
        return {event{end, c_note_off, d1, c_velocity}};
    // The number of fields tells the forms apart: 60@0- stops after two and gives the note-on
    // alone.
    const int fields = std::sscanf(word, "%d@%ld-%ld", &d1, &start, &end);
    std::vector<event> events;
    if (fields >= 2)
        events.emplace_back(start, c_note_on, d1, c_velocity);
    if (fields == 3)
        events.emplace_back(end, c_note_off, d1, c_velocity);
    return events;
}

// The inverse of parse_event(), except that the velocity of a note is not shown. A linked note-on
// speaks for its partner too.
std::string describe(const event& e)
{
    const long tick = e.get_timestamp();
    if (e.is_linked())
        return formatted("%d@%ld-%ld", e.get_note(), tick, e.get_linked()->get_timestamp());
    if (e.is_note())
        return formatted(e.is_note_on() ? "%d@%ld-" : "%d@-%ld", e.get_note(), tick);
    return formatted("%02X:%d:%d@%ld", e.get_status(), e.get_data1(), e.get_data2(), tick);
}

std::string describe(const fake_midi::message& m)
{
    // The whole status byte is compared, so notes on other channels take the default form, for
    // example 91:60:100.
    switch (m.status) {
    case c_note_on: return formatted("+%d", m.d1);
    case c_note_off: return formatted("-%d", m.d1);
    case c_midi_start: return "start";
    case c_midi_continue: return "continue";
    case c_midi_stop: return "stop";
    case c_midi_clock: return "clock";
    // The second data byte is the high one: data bytes 32 and 0 give position:32.
    case c_song_position: return formatted("position:%d", m.d2 * c_midi_values + m.d1);
    default: return formatted("%02X:%d:%d", m.status, m.d1, m.d2);
    }
}

}  // namespace

scratch_directory::scratch_directory() : m_previous(std::filesystem::current_path())
{
    std::string name = std::filesystem::temp_directory_path() / "zindo-XXXXXX";
    // mkdtemp() replaces the six X characters in `name` itself, so the path is taken from it
    // afterwards.
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error{"cannot make a scratch directory"};
    m_path = name;
    std::filesystem::current_path(m_path);
}

scratch_directory::~scratch_directory()
{
    // With an error code these calls report failure without throwing, which a destructor must not
    // do. The old directory is restored before the scratch one is removed.
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string read_file(const std::filesystem::path& path)
{
    // A missing file and an empty one both give an empty string.
    std::ostringstream content;
    content << std::ifstream{path, std::ios::binary}.rdbuf();
    return content.str();
}

void write_file(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream{path, std::ios::binary} << content;
}

std::string printed_by(const std::function<void()>& action)
{
    std::FILE* capture = std::tmpfile();
    // Text buffered earlier must reach the console before the descriptor is switched; the second
    // flush likewise sends what `action` printed to the capture.
    std::fflush(stdout);
    const int console = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    action();
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);

    std::string text;
    std::rewind(capture);
    for (int c = 0; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

bool eventually(const std::function<bool()>& condition)
{
    // The condition is tested before the clock, so it is called at least once, then about every
    // millisecond for up to 60 seconds.
    const long deadline = clock_ms() + c_patience_ms;
    while (!condition()) {
        if (clock_ms() > deadline)
            return false;
        sleep_ms(1);
    }
    return true;
}

rig::rig()
{
    // The clock setting is static and would otherwise carry over from an earlier test.
    midibus::set_clock_mod(midibus::c_default_clock_mod);
    restart_with({{.name = "Synth", .output = true},
                  {.name = "Keyboard", .input = true},
                  {.name = "Drums", .output = true}});
    // Bus 0 is the keyboard, the only input. An engine made by a later restart_with() does not get
    // this call.
    engine->get_master_midi_bus()->set_input(0, true);
}

void rig::restart_with(const std::vector<fake_midi::device>& devices)
{
    // The old engine has to go first, because reset() destroys the ports that its streams point
    // to.
    engine.reset();
    fake_midi::reset(devices);
    engine = std::make_unique<perform>();
    printed_by([&] { engine->init(); });
}

sequence& rig::pattern(int slot, const std::string& events, long length)
{
    sequence& added = *engine->new_sequence(slot);
    added.set_length(length, false);
    add_to(added, events);
    return added;
}

void rig::receive(int status, int d1, int d2)
{
    // Always device 1, so after restart_with() the new list needs an open input in that place.
    fake_midi::receive(c_keyboard, status, d1, d2);
    engine->input_pass();
}

void rig::pass(long milliseconds)
{
    // From the initial 1000, pass(10) runs at 1010; a following pass() runs at 1010 again.
    now_ms += milliseconds;
    engine->output_pass(now_ms);
}

void add_to(sequence& pattern, const std::string& events)
{
    std::vector<event> added;
    for_each_word(events, [&](const char* word, bool selected) {
        const std::vector<event> parsed = parse_event(word);
        // A star covers both halves of a note, so *60@0-96 selects the note-on and the note-off.
        for (const event& e : parsed)
            added.emplace_back(e).set_selected(selected);
        return !parsed.empty();
    });
    pattern.add_events(std::move(added));
}

std::string events_of(sequence& pattern)
{
    const std::lock_guard guard{pattern};
    std::string list;
    pattern.reset_draw_marker();
    while (const event* e = pattern.get_next_event()) {
        // A linked note-off is skipped because its note-on has already been written with both
        // ticks.
        if (!e->is_note_off() || !e->is_linked())
            append_word(list, e->is_selected(), describe(*e));
    }
    return list;
}

std::string heard()
{
    std::string list;
    // Taking the output empties the record, so a second call straight after gives an empty string.
    for (const fake_midi::message& m : fake_midi::take_output())
        append_word(list, false, describe(m));
    return list;
}

void add_triggers_to(sequence& pattern, const std::string& triggers)
{
    for_each_word(triggers, [&](const char* word, bool selected) {
        long start = 0;
        long end = 0;
        long offset = 0;
        if (std::sscanf(word, "%ld-%ld+%ld", &start, &end, &offset) < 2)
            return false;
        // Both ticks are inclusive: 0-767 makes a trigger of length 768. An omitted offset stays
        // 0.
        pattern.add_trigger(start, end - start + 1, offset, false);
        // A star on a trigger that cannot be selected also counts as an unreadable word.
        return !selected || pattern.select_trigger(start);
    });
}

std::string triggers_of(sequence& pattern)
{
    const std::lock_guard guard{pattern};
    std::string list;
    pattern.reset_draw_trigger_marker();
    while (const trigger* t = pattern.get_next_trigger()) {
        const std::string offset = t->m_offset != 0 ? formatted("+%ld", t->m_offset) : "";
        append_word(list, t->m_selected,
                    formatted("%ld-%ld", t->m_tick_start, t->m_tick_end) + offset);
    }
    return list;
}
