#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tovrel::platform {

/// Replaces the file's contents with bytes in one step: the bytes go to a temporary file in the
/// same folder, are flushed to disk and then renamed over the file, so a crash leaves either the
/// old or the new contents, never half of them. An existing file keeps its permissions.
/// Returns false (and a reason in error, when given) when the file could not be written.
bool replace_file_contents(const std::filesystem::path& file, std::string_view bytes,
                           std::string* error = nullptr);

}  // namespace tovrel::platform
