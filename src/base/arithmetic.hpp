#pragma once

/// The remainder in 0..modulus-1, also for negative values.
constexpr long wrap(long value, long modulus)
{
    return (value % modulus + modulus) % modulus;
}

/// The nearest multiple of `step` between `value` and zero.
constexpr long round_down(long value, long step)
{
    return value - value % step;
}

/// The first multiple of `step` at or after `value`.
constexpr long round_up(long value, long step)
{
    return value + wrap(-value, step);
}

/// Whether `value` lies in first..last, both included.
constexpr bool within(long value, long first, long last)
{
    return first <= value && value <= last;
}
