#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <utility>

class perform;

/// The base of the two configuration files: lines of text, in sections that begin with a bracketed
/// tag. A line that is empty or begins with '#' or a blank carries no data.
class configfile {
public:
    explicit configfile(std::string name) : m_name(std::move(name)) {}
    configfile(const configfile&) = delete;
    configfile& operator=(const configfile&) = delete;
    virtual ~configfile() = default;

    /// False, with nothing changed, if the file cannot be opened; otherwise true whatever it holds.
    virtual bool parse(perform* p) = 0;
    virtual bool write(perform* p) = 0;

protected:
    const std::string& name() const { return m_name; }
    bool open();

    /// The current line, without its line end and cut to 1,023 characters; empty past the last.
    const std::string& line() const { return m_line; }
    void next_data_line();
    /// Moves to the first data line after the file's first line that begins with `tag`.
    void line_after(std::string_view tag);

    /// Takes decimal numbers from the start of the line and answers whether there were enough.
    /// Targets from the first missing number on keep their values.
    template <typename... Longs>
    bool scan(Longs&... targets) const
    {
        const char* rest = m_line.c_str();
        return (scan_number(rest, targets) && ...);
    }

    /// Takes the current line as a count and calls `read_line` on that many data lines, or on all
    /// that are left. Ends on the line after them.
    void for_each_counted_line(auto read_line)
    {
        long count = 0;
        scan(count);
        for (next_data_line(); count > 0 && !m_line.empty(); --count, next_data_line())
            read_line();
    }

private:
    static bool scan_number(const char*& text, long& target);
    void next_line();

    std::string m_name;
    std::ifstream m_file;
    std::string m_line;
};
