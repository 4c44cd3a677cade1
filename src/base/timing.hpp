#pragma once

/// Whole milliseconds on a clock that never jumps.
long clock_ms();

void sleep_ms(long milliseconds);

/// Asks the system to wake the calling thread from its sleeps well within a millisecond.
void request_timer_resolution();
