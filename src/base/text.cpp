/*
 * Measures the text first, then prints it into a string of that size.
 */
#include "base/text.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

std::string formatted(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(std::max(length, 0), '\0');
    // The measuring call has used up the list.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}
