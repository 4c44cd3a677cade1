#include "base/timing.hpp"

#include <chrono>
#include <sys/prctl.h>
#include <thread>

long clock_ms()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void sleep_ms(long milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds{milliseconds});
}

void request_timer_resolution()
{
    // Power management may have handed the process a slack of many milliseconds.
    constexpr unsigned long slack_ns = 10'000;
    prctl(PR_SET_TIMERSLACK, slack_ns);
}
