// Any bytes may be loaded as a song, and whatever they leave in the engine must play, save, load
// again and then save as the same bytes.

#include "files/midifile.hpp"
#include "support/rig.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static rig r;
    perform* const p = r.engine.get();
    p->clear_all();
    write_file("input", {data, data + size});

    const bool replaced = midifile{"input"}.replace_song(p);
    if (!replaced && midifile{"input"}.parse(p, 0))
        std::abort();

    p->start(true);
    r.pass();
    r.pass(2000);
    p->stop();
    fake_midi::take_output();

    const bool survives = midifile{"first"}.write(p) && midifile{"first"}.replace_song(p) &&
                          midifile{"second"}.write(p) && read_file("first") == read_file("second");
    if (!survives)
        std::abort();
    return 0;
}
