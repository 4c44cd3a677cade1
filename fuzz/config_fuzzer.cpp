// Any bytes may be read as either configuration file, and the settings that they leave must be
// written, read again and then written as the same text.

#include "files/optionsfile.hpp"
#include "files/userfile.hpp"
#include "support/rig.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static rig r;
    perform* const p = r.engine.get();
    write_file("input", {data, data + size});

    const bool survives = userfile{"input"}.parse(p) && optionsfile{"input"}.parse(p) &&
                          optionsfile{"first"}.write(p) && optionsfile{"first"}.parse(p) &&
                          optionsfile{"second"}.write(p) &&
                          read_file("first") == read_file("second");
    if (!survives)
        std::abort();
    return 0;
}
