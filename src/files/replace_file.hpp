#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

/// Gives a file new content, or creates it. Whatever goes wrong, also the power, the file holds
/// either all of its old content or all of the new; the answer says which.
///
/// The file keeps its permissions and its access control list, and a symbolic link is written
/// through. Both the file and its directory must be writable.
bool replace_file(const std::filesystem::path& path, std::span<const std::byte> content);
