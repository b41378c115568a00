#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reading a whole file and writing all of a buffer: the two loops every file of the program
// goes through. Replacing a file in one step is replace_file.h's job, built on these.

namespace tovrel::platform {

/// The whole file's bytes; nullopt when it cannot be opened or a read fails. A file that opens
/// but is not a regular file (a folder) reads as empty.
std::optional<std::string> read_file(const std::filesystem::path& file);

/// Writes every byte to the open descriptor, going on after interruptions; false on an error.
bool write_all(int fd, std::string_view bytes);

}  // namespace tovrel::platform
