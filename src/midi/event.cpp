#include "midi/event.hpp"

#include <algorithm>
#include <cstdio>

void event::set_value(int value)
{
    if (has_one_data_byte(m_status))
        set_data(value);
    else
        set_data(m_data1, value);
}

void event::start_sysex()
{
    m_sysex.bytes.reset();
    m_size = 0;
}

bool event::append_sysex(const unsigned char* bytes, long count)
{
    if (!m_sysex.bytes)
        m_sysex.bytes = std::make_unique<payload::buffer>();
    const unsigned char* end = bytes + count;
    m_sysex.bytes->insert(m_sysex.bytes->end(), bytes, end);
    set_size(m_size + count);
    return std::find(bytes, end, c_sysex_end) == end;
}

const unsigned char* event::get_sysex() const
{
    return m_sysex.bytes ? m_sysex.bytes->data() : nullptr;
}

void event::print() const
{
    std::printf("[%06ld] [%04lX] %02X ", get_timestamp(), static_cast<unsigned long>(m_size),
                m_status);
    if (m_status != c_sysex) {
        std::printf("%02X %02X\n", m_data1, m_data2);
        return;
    }
    constexpr std::size_t bytes_per_line = 16;
    for (std::size_t i = 0; m_sysex.bytes && i < m_sysex.bytes->size(); ++i)
        std::printf("%s%02X ", i % bytes_per_line == 0 ? "\n    " : "", get_sysex()[i]);
    std::printf("\n");
}
