#pragma once

#include "ui/pattern_editor/time_canvas.hpp"

/// The ruler above the piano roll: bar numbers, and a mark at the pattern's end.
class seqtime : public time_canvas {
public:
    seqtime(sequence& pattern, Gtk::Adjustment& hadjust);

private:
    void paint(painter& picture) override;
};
