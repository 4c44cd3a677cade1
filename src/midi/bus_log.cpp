#include "midi/bus_log.hpp"

#include "base/text.hpp"

#include <fstream>

namespace {

constexpr const char* c_log_file = "midiinput.log";
constexpr const char* c_second_log_file = "midiinput2.log";

}  // namespace

void reset_log_files()
{
    for (const char* name : {c_log_file, c_second_log_file})
        std::ofstream{name, std::ios::trunc}.close();
}

void logToFile(const char* text, const char* extra, unsigned count)
{
    std::ofstream log{c_log_file, std::ios::app};
    log << text;
    if (extra == nullptr)
        return;
    if (count == 0)
        log << extra;
    for (unsigned i = 0; i < count; ++i)
        log << formatted("0x%02x ", static_cast<unsigned char>(extra[i]));
}
