#pragma once

#include "support/desktop.hpp"
#include "support/rig.hpp"

#include <gtest/gtest.h>
#include <optional>

/// The built program on a screen of its own, worked from outside as a musician works it. The rig's
/// engine is not the program's; it serves to make songs for it and to read those it saves.
struct stage : rig, testing::Test {
    enum class midi { stand_in, real };

    stage();
    ~stage() override;

    /// Starts the program, and gives its main window the keyboard.
    void launch(const std::vector<std::string>& options = {}, midi devices = midi::stand_in);
    /// File > Exit, confirmed. The program must end well, and the toolkit must not have complained.
    void quit();

    /// Waits for the window whose title starts so, and brings it to the front.
    x_window window(const std::string& title);
    void await_closing(const x_window& closing);
    /// The window's largest canvas.
    x_window canvas_of(const x_window& window);
    /// The window's buttons and menu titles in reading order; a negative index counts from the end.
    x_window button_of(const x_window& window, int index);

    void click(const x_window& target);
    void click(const x_window& target, long x, long y, unsigned button = 1);
    void drag(const x_window& target, long from_x, long to_x, long y);
    void tap(const std::string& key);
    /// Clicks an entry of the menu that is opening; separators count.
    void choose(int entry);
    void file_menu(int entry);

    void send(int status, int d1 = 0, int d2 = 0);
    /// All that the program has sent since it was launched.
    static fake_midi::messages heard();
    /// Waits until it has sent this message.
    static bool hears(const fake_midi::message& wanted);

    static constexpr int c_save = 5;
    static constexpr int c_options = 8;
    static constexpr int c_exit = 10;

    desktop screen;
    x_window main_window;
    std::optional<child_process> program;

private:
    x_window await_window(const std::function<bool(const x_window&)>& wanted);

    int m_midi_in;
};
