#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

/// The controls of a stand-in for PortMidi, with scripted devices and input and a record of the
/// output. Everything here may be called from any thread.
///
/// It fails as the real library does on ALSA. After one failed write, all writes to all devices
/// fail until it is initialised anew. An input that has overflowed takes nothing more until a read
/// finds it empty. Closing a stream drops its waiting input, and fails if the device has gone.
namespace fake_midi {

struct device {
    std::string name;
    bool input = false;
    bool output = false;
    bool opens = true;
};

/// A frozen or gone output takes no message; only a gone device leaves the list at the next start.
enum class condition { working, frozen, gone };

struct message {
    int status = 0;
    int d1 = 0;
    int d2 = 0;
    /// The device that it was written to.
    int device = 0;

    bool operator==(const message&) const = default;
};
using messages = std::vector<message>;

std::ostream& operator<<(std::ostream& out, const message& m);

/// Forgets everything and offers these devices. Here they keep their numbers, from 0, for good.
void reset(const std::vector<device>& devices);
/// The streams that are open now.
int open_streams();
/// How often the library has been initialised since reset().
int restarts();
void set_condition(int device, condition now);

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
