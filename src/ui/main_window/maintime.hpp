#pragma once

#include "ui/common/canvas.hpp"

/// The beat indicator: it flashes on every beat, and two marks cross it in 4 and in 16 beats.
class maintime : public canvas {
public:
    maintime();

    void idle_progress(long tick);

private:
    void paint(painter& picture) override;

    long m_tick = 0;
};
