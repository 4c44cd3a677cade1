#pragma once

#include "base/text.hpp"

#include <string>
#include <vector>

// Song files spelled out by hand: pairs of hexadecimal digits, blanks at will, 'text' as it stands.

inline std::string bytes(const std::string& spelling)
{
    std::string result;
    for (std::size_t i = 0; i < spelling.size(); ++i) {
        if (spelling[i] == '\'') {
            while (spelling.at(++i) != '\'')
                result += spelling[i];
        } else if (spelling[i] != ' ') {
            result += static_cast<char>(std::stoi(spelling.substr(i++, 2), nullptr, 16));
        }
    }
    return result;
}

inline std::string repeated(const std::string& text, int times)
{
    std::string result;
    while (times-- > 0)
        result += text;
    return result;
}

/// The spelling of a track chunk around a body.
inline std::string track(const std::string& body)
{
    return formatted(" 'MTrk' %08zX ", bytes(body).size()) + body;
}

/// The spelling of a track with one note that asks for a slot.
inline std::string track_for(int slot, int note = 60)
{
    return track(
        formatted("00 FF0002 %04X  00 90%02X64  60 80%02X64  60 FF2F00", slot, note, note));
}

/// The spelling of a header and the chunks after it.
inline std::string song(const std::vector<std::string>& chunks, int division = 192)
{
    std::string result = formatted("'MThd' 00000006 0001 %04zX %04X", chunks.size(), division);
    for (const std::string& chunk : chunks)
        result += chunk;
    return result;
}
