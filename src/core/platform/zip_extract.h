#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

// Unpacking ZIP archives that come from outside. An entry's name never steers a path: only
// entries that are plain file names are written, each straight into the target folder.

namespace tovrel::platform {

/// What an extraction did.
struct ZipExtractResult {
    bool opened = false;  ///< the file was a readable ZIP archive
    int written = 0;      ///< entries written into the folder
    int skipped = 0;      ///< entries refused (name, kind, size, accept) or unreadable
};

/// True for a name that is a plain file name: not empty, no "/" or "\", not "." or "..", no
/// control character.
bool is_plain_file_name(std::string_view name);

/// Extracts the regular-file entries of the archive whose names are plain file names (and that
/// accept, when given, agrees to) into folder, each file replaced in one step. Links, folders
/// and entries that would take the bytes written past max_total are skipped.
ZipExtractResult extract_plain_files(const std::filesystem::path& archive,
                                     const std::filesystem::path& folder, std::uint64_t max_total,
                                     const std::function<bool(std::string_view)>& accept = {});

}  // namespace tovrel::platform
