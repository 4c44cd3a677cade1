/*
 * Runs the built program as a child process and works it through the X server. Clicks and keys go
 * to real windows, which are found by title, size and position; MIDI goes in through the pipe
 * midi-in and comes back through the file midi-out, both as raw fake_midi::message records. The
 * program reacts in its own time, so checks on its windows and its output poll with eventually.
 */
#include "app/stage.hpp"

#include <algorithm>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int open_pipe(const char* name)
{
    mkfifo(name, 0600);
    // On Linux, opening a FIFO for both reading and writing returns at once, where opening it for
    // writing alone would wait for a reader. O_CLOEXEC keeps this descriptor out of the programs
    // started later.
    return open(name, O_RDWR | O_CLOEXEC);
}

}  // namespace

stage::stage() : m_midi_in(open_pipe("midi-in"))
{
    // A tooltip is a popup window too, and choose could take it for the menu.
    write_file("gtkrc", "gtk-enable-tooltips = 0\n");
}

stage::~stage()
{
    if (HasFailure())
        std::cout << "The program printed:\n" << read_file("printed");
    close(m_midi_in);
}

void stage::launch(const std::vector<std::string>& options, midi devices)
{
    std::vector<std::string> command{ZINDO_PROGRAM};
    command.insert(command.end(), options.begin(), options.end());
    // With native windows, the X server knows where each canvas and button is.
    std::vector<std::string> environment{"HOMEPATH=.", "GDK_NATIVE_WINDOWS=1", "LC_ALL=C.UTF-8",
                                         "GTK2_RC_FILES=gtkrc", "GTK_MODULES="};
    // The preloaded library's functions take precedence over those of the real PortMidi.
    // AddressSanitizer would refuse to start with another library loaded ahead of its runtime,
    // hence the second setting.
    if (devices == midi::stand_in)
        environment.insert(environment.end(), {"LD_PRELOAD=" PRELOADED_PORTMIDI,
                                               "ASAN_OPTIONS=verify_asan_link_order=0"});
    program.emplace(command, environment, "printed");
    main_window = window("zindo-");
}

void stage::quit()
{
    file_menu(c_exit);
    // The question is known by its empty title; popups are left out because a menu may have none
    // either.
    const x_window question =
        await_window([](const x_window& w) { return !w.is_popup && w.title.empty(); });
    click(button_of(question, -1));
    EXPECT_EQ(program->wait(), 0);
    EXPECT_THAT(read_file("printed"), Not(testing::ContainsRegex("WARNING|CRITICAL")));
}

// Gives up as soon as the program has ended, so that a crash need not wait out the polling. If
// several windows match, the last one listed is taken.
x_window stage::await_window(const std::function<bool(const x_window&)>& wanted)
{
    std::optional<x_window> found;
    eventually([&] {
        for (const x_window& w : screen.top_level_windows()) {
            if (wanted(w))
                found = w;
        }
        return found || !program->is_running();
    });
    if (!found)
        throw std::runtime_error{"the window did not open"};
    return *found;
}

x_window stage::window(const std::string& title)
{
    x_window found = await_window([&](const x_window& w) { return w.title.starts_with(title); });
    screen.activate(found);
    return found;
}

void stage::await_closing(const x_window& closing)
{
    EXPECT_TRUE(eventually([&] {
        return std::ranges::count(screen.top_level_windows(), closing.id, &x_window::id) == 0;
    }));
}

x_window stage::canvas_of(const x_window& window)
{
    return std::ranges::max(screen.parts_of(window), {},
                            [](const x_window& w) { return w.width * w.height; });
}

x_window stage::button_of(const x_window& window, int index)
{
    // A GTK 2 button receives its events through an input-only window, which tells it apart from a
    // canvas.
    std::vector<x_window> buttons = screen.parts_of(window);
    // The toolkit also keeps a one-pixel window for the keyboard focus.
    std::erase_if(buttons, [](const x_window& w) { return !w.is_input_only || w.width == 1; });
    std::ranges::sort(buttons, {}, [](const x_window& w) { return std::pair{w.y, w.x}; });
    // With five buttons, -1 gives 5 - 1 = 4. An index beyond either end makes at() throw.
    return buttons.at(index < 0 ? buttons.size() + index : index);
}

void stage::click(const x_window& target)
{
    click(target, target.width / 2, target.height / 2);
}

void stage::click(const x_window& target, long x, long y, unsigned button)
{
    screen.move_pointer(target.x + x, target.y + y);
    screen.button(button, true);
    screen.button(button, false);
}

void stage::drag(const x_window& target, long from_x, long to_x, long y)
{
    screen.move_pointer(target.x + from_x, target.y + y);
    screen.button(1, true);
    screen.move_pointer(target.x + to_x, target.y + y);
    screen.button(1, false);
}

void stage::tap(const std::string& key)
{
    screen.key(key, true);
    screen.key(key, false);
}

void stage::choose(int entry)
{
    // While a menu opens, the toolkit holds the pointer with a window beyond the screen's edge.
    const x_window menu = await_window([](const x_window& w) { return w.is_popup && w.x >= 0; });
    click(button_of(menu, entry));
    // Without this wait, the next choose could find the old menu still on the screen.
    await_closing(menu);
}

void stage::file_menu(int entry)
{
    screen.activate(main_window);
    click(button_of(main_window, 0));
    choose(entry);
}

void stage::send(int status, int d1, int d2)
{
    const fake_midi::message m{status, d1, d2};
    ASSERT_EQ(write(m_midi_in, &m, sizeof m), static_cast<ssize_t>(sizeof m));
}

fake_midi::messages stage::heard()
{
    const std::string records = read_file("midi-out");
    // The program may be in the middle of a write. The division drops an incomplete last record,
    // which a later call then reads whole.
    fake_midi::messages messages(records.size() / sizeof(fake_midi::message));
    std::copy_n(records.data(), messages.size() * sizeof(fake_midi::message),
                reinterpret_cast<char*>(messages.data()));
    return messages;
}

bool stage::hears(const fake_midi::message& wanted)
{
    return eventually([&] { return std::ranges::count(heard(), wanted) > 0; });
}
