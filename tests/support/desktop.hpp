#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

/// A program that runs for as long as this lives, and never longer than the test.
class child_process {
public:
    /// `environment` holds NAME=value words; `output` names a file for both output streams.
    explicit child_process(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment = {},
                           const std::string& output = "/dev/null");
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    ~child_process();

    pid_t pid() const { return m_pid; }
    bool is_running();
    /// Waits for the program to end and answers its exit status; -1 for a signal or a hang.
    int wait();

private:
    pid_t m_pid;
    bool m_running = true;
    int m_status = -1;
};

/// A window of another program, and its place on the screen.
struct x_window {
    unsigned long id = 0;
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    std::string title;
    /// A menu or a tooltip.
    bool is_popup = false;
    /// It shows nothing itself; that is how the toolkit makes buttons and menu entries.
    bool is_input_only = false;
};

/// A private X server with no window manager, named by DISPLAY from here on, and a hand on its
/// pointer and keyboard. Each action returns once the server has made its events.
class desktop {
public:
    static constexpr int c_width = 1600;
    static constexpr int c_height = 1200;

    desktop();
    desktop(const desktop&) = delete;
    desktop& operator=(const desktop&) = delete;
    ~desktop();

    void move_pointer(long x, long y);
    void button(unsigned number, bool down);
    /// By its X name: "a", "space", "Control_L".
    void key(const std::string& name, bool down);
    /// Lets go of every button and key that is still held.
    void release_all();
    void screenshot(const std::string& ppm_file);

    std::vector<x_window> top_level_windows();
    /// The visible windows inside a window, at any depth.
    std::vector<x_window> parts_of(const x_window& window);
    // What a window manager would do.
    void activate(const x_window& window);
    /// Holds the keyboard while a window is being moved or chosen.
    void grab_keyboard(bool held);
    void request_close(const x_window& window);

private:
    struct connection;

    std::unique_ptr<child_process> m_server;
    std::unique_ptr<connection> m_connection;
};
