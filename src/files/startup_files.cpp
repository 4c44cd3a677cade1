#include "files/startup_files.hpp"

#include "base/globals.hpp"
#include "files/midifile.hpp"
#include "files/optionsfile.hpp"
#include "files/userfile.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr const char* c_home_variable = "HOMEPATH";

std::optional<fs::path> configuration_directory()
{
    if (const char* directory = std::getenv(c_home_variable))
        return directory;
    std::printf("Error calling getenv( \"%s\" )\n", c_home_variable);
    return std::nullopt;
}

void report_unreadable(const fs::path& path)
{
    std::printf("Error Reading [%s]\n", path.c_str());
}

template <typename File>
void read_aloud(const fs::path& path, perform& p)
{
    std::printf("Reading [%s]\n", path.c_str());
    if (!File{path}.parse(&p))
        report_unreadable(path);
}

}  // namespace

void read_configuration(perform& p)
{
    if (const auto directory = configuration_directory()) {
        read_aloud<optionsfile>(*directory / config_filename, p);
        read_aloud<userfile>(*directory / user_filename, p);
    }
}

void write_settings(perform& p)
{
    if (const auto directory = configuration_directory()) {
        const fs::path path = *directory / config_filename;
        std::printf("Writing [%s]\n", path.c_str());
        if (!optionsfile{path}.write(&p))
            std::printf("Error writing [%s]\n", path.c_str());
    }
}

void load_startup_song(perform& p)
{
    std::error_code ignored;
    if (fs::status(global_filename, ignored).type() == fs::file_type::not_found)
        return;
    if (midifile{global_filename}.parse(&p, 0))
        return;
    report_unreadable(global_filename);
    global_filename = c_default_filename;  // Save would replace the file with the part that loaded.
}
