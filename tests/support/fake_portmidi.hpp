#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

/// The controls of a stand-in for PortMidi, with scripted devices and input and a record of the
/// output. Everything here may be called from any thread.
namespace fake_midi {

struct device {
    std::string name;
    bool input = false;
    bool output = false;
    bool opens = true;
};

struct message {
    int status = 0;
    int d1 = 0;
    int d2 = 0;
    /// The PortMidi device that it was written to.
    int device = 0;

    bool operator==(const message&) const = default;
};
using messages = std::vector<message>;

std::ostream& operator<<(std::ostream& out, const message& m);

/// Forgets everything and offers these devices, numbered from 0.
void reset(const std::vector<device>& devices);
/// The streams that are open now.
int open_streams();

/// Makes a message arrive at an input device.
void receive(int device, int status, int d1 = 0, int d2 = 0);
/// Makes the next poll of an input device fail.
void fail_next_poll(int device);

/// What has been written since the last call.
messages take_output();
/// Hands the output to `sink` in place of the record, on the thread that writes it.
void set_sink(std::function<void(const message&)> sink);
/// The note-ons since reset() that no note-off on the same device and channel has ended.
int sounding_notes();

}  // namespace fake_midi
