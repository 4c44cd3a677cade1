#pragma once

#include <glibmm/ustring.h>
#include <string>

class sequence;

/// Names from songs, devices and files are arbitrary bytes. This makes text of them that the
/// toolkit accepts: what is not UTF-8 is read as Latin-1, as the bitmap font reads it.
Glib::ustring display_text(const std::string& bytes);

/// The first `cells` characters of that text as the bitmap font takes them: a byte for each.
std::string font_text(const std::string& bytes, std::size_t cells);

/// The channel as musicians count it, with the name of its instrument if the user defined one.
std::string channel_label(int bus, int channel);

/// Bus, channel and time signature, as in "0-10 4/4".
std::string pattern_summary(const sequence& pattern);
