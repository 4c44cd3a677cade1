/*
 * Starts an X server of its own for the tests and plays the user on it. child_process runs a
 * program and ends it in its destructor; desktop starts Xvfb that way, puts its number into
 * DISPLAY and sends pointer, button and key events through XTest. What is held down is remembered
 * in the connection, so that release_all can let go of it. The calls that send something finish
 * with XSync, so the server has processed them on return. Window positions are added up from
 * parent to child and so count from the screen's corner.
 */
#include "support/desktop.hpp"

#include "base/text.hpp"
#include "support/rig.hpp"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <span>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib defines macros with everyday names.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// The pointers lead into the given words, which must stay alive and unchanged for as long as the
// result is used.
std::vector<char*> c_strings(const std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (const std::string& word : words)
        pointers.push_back(const_cast<char*>(word.c_str()));
    return pointers;
}

/// A window may be gone by the time it is asked about, and then simply is not listed.
std::vector<x_window> visible_children(Display* display, const x_window& parent)
{
    Window ignored = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<x_window> found;
    // Xlib's usual handler ends the program on an error such as a window that has just vanished.
    // The handler counts for the whole process, so it is put back before returning.
    const auto usual_handler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XQueryTree(display, parent.id, &ignored, &ignored, &children, &count);
    // If the query failed, the count is still 0 and the list stays empty.
    for (const Window id : std::span{children, count}) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, id, &a) == 0 || a.map_state != IsViewable)
            continue;
        XTextProperty name{};
        XGetWMName(display, id, &name);
        // The server gives positions relative to the parent: a child at 20 inside a parent at 100
        // is listed at 120.
        found.push_back({id, parent.x + a.x, parent.y + a.y, a.width, a.height,
                         std::string(name.value, name.value + name.nitems),
                         a.override_redirect != False, a.c_class == InputOnly});
        XFree(name.value);
    }
    XFree(children);
    XSetErrorHandler(usual_handler);
    return found;
}

}  // namespace

child_process::child_process(const std::vector<std::string>& command,
                             const std::vector<std::string>& environment, const std::string& output)
{
    // env takes the NAME=value words that come before the command, sets them and then finds the
    // command through PATH.
    std::vector<std::string> words{"/usr/bin/env"};
    words.insert(words.end(), environment.begin(), environment.end());
    words.insert(words.end(), command.begin(), command.end());
    // Built before the fork, because the child of a program with several threads must not allocate
    // memory: another thread may have held the allocator's lock.
    std::vector<char*> arguments = c_strings(words);
    arguments.push_back(nullptr);

    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error{"cannot start " + command.front()};
    if (m_pid > 0)
        return;
    // Ends the child as well when the test program dies without running the destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    execv(arguments[0], arguments.data());
    // Reached only if env could not be run. _exit skips the exit handlers and buffers that the
    // child has copied from the test program.
    _exit(127);
}

child_process::~child_process()
{
    // The child first gets the chance to finish by itself, and is killed only if it is still
    // running after the wait.
    for (const int signal : {SIGTERM, SIGKILL}) {
        if (is_running())
            kill(m_pid, signal);
        wait();
    }
}

bool child_process::is_running()
{
    int status = 0;
    // Once the child has been collected, its number may go to another process, so m_running keeps
    // waitpid and kill from using it again.
    if (m_running && waitpid(m_pid, &status, WNOHANG) != 0) {
        m_running = false;
        // A child ended by a signal has no exit status and counts as -1.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return m_running;
}

int child_process::wait()
{
    // The status means something only once the child has ended, and whether it did is not looked
    // at here.
    eventually([this] { return !is_running(); });
    return m_status;
}

struct desktop::connection {
    Display* display = nullptr;
    std::set<unsigned> buttons;
    std::set<std::string> keys;
};

desktop::desktop() : m_connection(std::make_unique<connection>())
{
    // The server picks a free display and tells its number once it is ready.
    std::array<int, 2> channel{};
    if (pipe(channel.data()) != 0)
        throw std::runtime_error{"cannot make a pipe"};
    m_server = std::make_unique<child_process>(std::vector<std::string>{
        "Xvfb", "-displayfd", std::to_string(channel[1]), "-screen", "0",
        formatted("%dx%dx24", c_width, c_height), "-nolisten", "tcp", "-noreset", "-r"});
    // With the writing end open here, the read below would wait for ever if the server died before
    // it sent a number.
    close(channel[1]);
    std::string name = ":";
    // The number comes as digits and a line end, so "99" makes the name ":99".
    for (char digit = 0; read(channel[0], &digit, 1) == 1 && digit != '\n';)
        name += digit;
    close(channel[0]);

    // Set for the whole process, so programs started later use this server too.
    setenv("DISPLAY", name.c_str(), 1);
    m_connection->display = XOpenDisplay(nullptr);
    if (m_connection->display == nullptr)
        throw std::runtime_error{"Xvfb did not start"};
    XAutoRepeatOff(m_connection->display);  // A slow machine must not turn one press into many.
    move_pointer(c_width - 1, c_height - 1);
}

desktop::~desktop()
{
    // The connection closes here, before the member m_server is destroyed and the server with it.
    XCloseDisplay(m_connection->display);
}

void desktop::move_pointer(long x, long y)
{
    XTestFakeMotionEvent(m_connection->display, -1, static_cast<int>(x), static_cast<int>(y), 0);
    XSync(m_connection->display, False);
}

void desktop::button(unsigned number, bool down)
{
    if (down)
        m_connection->buttons.insert(number);
    else
        m_connection->buttons.erase(number);
    XTestFakeButtonEvent(m_connection->display, number, down ? True : False, 0);
    XSync(m_connection->display, False);
}

void desktop::key(const std::string& name, bool down)
{
    // A key code stands for the physical key: "a" and "A" are the same one, and Shift has to be
    // pressed separately.
    const KeyCode code = XKeysymToKeycode(m_connection->display, XStringToKeysym(name.c_str()));
    if (code == 0)
        throw std::invalid_argument{"no key is called " + name};
    if (down)
        m_connection->keys.insert(name);
    else
        m_connection->keys.erase(name);
    XTestFakeKeyEvent(m_connection->display, code, down ? True : False, 0);
    XSync(m_connection->display, False);
}

void desktop::release_all()
{
    // Works on a copy, since button erases the number from the set while this loop is still
    // running.
    for (const unsigned number : std::set{m_connection->buttons})
        button(number, false);
    for (const std::string& name : std::set{m_connection->keys})
        key(name, false);
}

void desktop::screenshot(const std::string& ppm_file)
{
    Display* display = m_connection->display;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, c_width, c_height, AllPlanes, ZPixmap);
    std::string picture = formatted("P6 %d %d 255\n", c_width, c_height);
    for (int y = 0; y < c_height; ++y) {
        for (int x = 0; x < c_width; ++x) {
            // A pixel holds red, green and blue from the top byte down, and the cast keeps eight
            // bits of each: 0x336699 is written as 33 66 99.
            for (const int shift : {16, 8, 0})
                picture += static_cast<char>(XGetPixel(image, x, y) >> shift);
        }
    }
    XDestroyImage(image);
    write_file(ppm_file, picture);
}

std::vector<x_window> desktop::top_level_windows()
{
    x_window root;
    root.id = DefaultRootWindow(m_connection->display);
    return visible_children(m_connection->display, root);
}

// A parent comes right before everything inside it, and siblings follow their stacking order from
// the bottom up.
std::vector<x_window> desktop::parts_of(const x_window& window)
{
    std::vector<x_window> parts;
    for (const x_window& child : visible_children(m_connection->display, window)) {
        const std::vector<x_window> inside = parts_of(child);
        parts.push_back(child);
        parts.insert(parts.end(), inside.begin(), inside.end());
    }
    return parts;
}

void desktop::activate(const x_window& window)
{
    // No window manager is started here, so raising the window and giving it the focus has to be
    // done directly. The window must be visible, or the server answers with an error.
    XRaiseWindow(m_connection->display, window.id);
    XSetInputFocus(m_connection->display, window.id, RevertToPointerRoot, CurrentTime);
    XSync(m_connection->display, False);
}

void desktop::grab_keyboard(bool held)
{
    Display* display = m_connection->display;
    // While this is held, key events go to this connection and other programs do not get them.
    if (held)
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                      CurrentTime);
    else
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
}

void desktop::request_close(const x_window& window)
{
    Display* display = m_connection->display;
    XEvent request{};
    // This is the message a window manager sends for its close button. The program handles it in
    // its own way and may stay open, whereas destroying the window would bypass its closing code.
    request.xclient.type = ClientMessage;
    request.xclient.window = window.id;
    request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window.id, False, NoEventMask, &request);
    XSync(display, False);
}
