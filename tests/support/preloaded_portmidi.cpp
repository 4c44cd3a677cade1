// Preloaded into the real program, this connects the stand-in for PortMidi to two files in the
// working directory. Both hold fake_midi::message records as they lie in memory: the output is
// appended to "midi-out", and what is written to the pipe "midi-in" arrives at the input.

#include "support/fake_portmidi.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

[[gnu::constructor]] void connect_devices()
{
    fake_midi::reset({{.name = "Synth", .output = true}, {.name = "Keyboard", .input = true}});

    const int output = open("midi-out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fake_midi::set_sink([output](const fake_midi::message& m) {
        if (write(output, &m, sizeof m) != sizeof m)
            std::abort();
    });

    std::thread{[input = open("midi-in", O_RDWR)] {
        for (fake_midi::message m; read(input, &m, sizeof m) == sizeof m;)
            fake_midi::receive(1, m.status, m.d1, m.d2);
    }}.detach();
}

}  // namespace
