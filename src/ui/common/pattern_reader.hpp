#pragma once

// Whoever holds a pattern's lock delays the music. Views therefore copy out what they are going
// to draw, which is quick, and draw after the lock has been released.

#include "engine/sequence.hpp"
#include "ui/common/painter.hpp"

#include <functional>
#include <span>
#include <vector>

/// The notes that meet `ticks`, in the order of their starts. Valid until the next call.
std::span<const drawn_note> notes_in(sequence& pattern, tick_span ticks);
/// The events of a kind within `ticks`, in order. Valid until the next call.
std::span<const event> events_in(sequence& pattern, tick_span ticks, unsigned char status,
                                 unsigned char cc);
/// The triggers that meet `ticks`, in order.
std::vector<trigger> triggers_in(sequence& pattern, tick_span ticks);

/// The pattern's notes as lines, with its length squeezed into `width` pixels from x = 0. `row_of`
/// gives a note's y from how far it lies above the lowest note and from how far the highest does.
/// Lines that touch are joined, so the pixels bound their number however many notes there are.
std::vector<dash> miniature(sequence& pattern, long width,
                            const std::function<long(int above_lowest, int span)>& row_of);
