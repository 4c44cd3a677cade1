#pragma once

#include <string>

/// What printf would print.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...);
