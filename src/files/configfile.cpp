/*
 * Reads a settings file line by line for the classes that derive from this one. next_line()
 * fetches a raw line, next_data_line() skips those without data, and line_after() rewinds first,
 * so sections may be looked up in any order.
 */
#include "files/configfile.hpp"

#include <array>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::size_t c_max_line_length = 1023;

bool is_data_line(const std::string& line)
{
    return !line.empty() && line[0] != '#' && line[0] != ' ';
}

}  // namespace

bool configfile::open()
{
    m_file = std::ifstream{m_name};
    m_file.peek();  // A directory opens, and fails only here.
    return !m_file.fail();
}

void configfile::next_line()
{
    std::array<char, c_max_line_length + 1> buffer{};
    m_file.getline(buffer.data(), buffer.size());
    // A full buffer sets failbit alone, whereas the end of the file sets eofbit too. The rest of
    // the long line is skipped.
    const bool too_long = m_file.rdstate() == std::ios::failbit && m_file.gcount() > 0;
    if (too_long) {
        m_file.clear();
        m_file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    m_line = buffer.data();
    if (m_line.ends_with('\r'))
        m_line.pop_back();
}

void configfile::next_data_line()
{
    do
        next_line();
    while (!is_data_line(m_line) && m_file.good());
}

void configfile::line_after(std::string_view tag)
{
    // A read that hit the end leaves flags that would make seeking fail.
    m_file.clear();
    m_file.seekg(0);
    do
        next_line();
    while (!m_line.starts_with(tag) && m_file.good());
    next_data_line();
}

bool configfile::scan_number(const char*& text, long& target)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    text = end;
    target = number;
    return true;
}
