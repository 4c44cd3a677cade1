#pragma once

#include "engine/track_format.hpp"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <span>
#include <string>

/// Thrown where a song file is damaged or holds something that the program does not support.
struct unreadable_song : std::exception {};

/// Reads big-endian numbers from bytes that it does not own. Every byte of a song file passes
/// through here, and asking for more than is left throws unreadable_song.
class byte_reader {
public:
    explicit byte_reader(std::span<const unsigned char> bytes) : m_rest(bytes) {}

    long remaining() const { return std::ssize(m_rest); }

    unsigned char peek() const
    {
        require(1);
        return m_rest.front();
    }
    unsigned char read_byte() { return take(1).front(); }
    long read_short()
    {
        const long high = read_byte();
        return high << 8 | read_byte();
    }
    long read_long()
    {
        const long high = read_short();
        return high << 16 | read_short();
    }

    /// A variable-length quantity of any number of bytes.
    long read_var()
    {
        long value = 0;
        while (value < c_var_limit) {
            const unsigned char byte = read_byte();
            value = value << c_var_bits | (byte & ~c_var_more);
            if ((byte & c_var_more) == 0)
                return value;
        }
        throw unreadable_song{};
    }

    /// The next `length` bytes, as a reader that cannot get beyond them.
    byte_reader read_part(long length) { return byte_reader{take(length)}; }

    /// The next `length` bytes, of which a NUL ends the text early.
    std::string read_text(long length)
    {
        const auto bytes = take(length);
        return {bytes.begin(), std::ranges::find(bytes, 0)};
    }

private:
    /// Above any delta or length that makes sense, and far enough below the end of `long` that a
    /// quantity can be added to a time and scaled.
    static constexpr long c_var_limit = 1L << 40;

    void require(std::size_t count) const
    {
        if (count > m_rest.size())
            throw unreadable_song{};
    }

    std::span<const unsigned char> take(std::size_t count)
    {
        require(count);
        const auto taken = m_rest.first(count);
        m_rest = m_rest.subspan(count);
        return taken;
    }

    std::span<const unsigned char> m_rest;
};
