/*
 * Draws the beat indicator from one stored tick, repainting only when a new tick differs from it.
 * The flash and both marks are worked out afresh from that tick at each paint.
 */
#include "ui/main_window/maintime.hpp"

#include "base/constants.hpp"

#include <utility>

namespace {

constexpr rect c_frame{0, 0, 299, 9};
constexpr rect c_flash{2, 2, 296, 6};
constexpr rect c_mark{2, 2, 8, 6};
constexpr long c_mark_travel = 291;

}  // namespace

maintime::maintime()
{
    set_size_request(c_frame.width + 1, c_frame.height + 1);
}

void maintime::idle_progress(long tick)
{
    if (std::exchange(m_tick, tick) != tick)
        touch_up(c_frame.outlined(), [this](painter& picture) { paint(picture); });
}

void maintime::paint(painter& picture)
{
    picture.fill(color::backdrop, whole());
    picture.outline(color::black, c_frame);
    if (m_tick % c_ticks_per_quarter <= c_ticks_per_sixteenth)
        picture.fill(color::grey, c_flash);
    for (const long beats : {4, 16}) {
        // Divided by 4, the tick needs four quarters to run through one quarter's range.
        const long step = m_tick / beats % c_ticks_per_quarter;
        picture.fill(color::black, c_mark.shifted(step * c_mark_travel / c_ticks_per_quarter, 0));
    }
}
