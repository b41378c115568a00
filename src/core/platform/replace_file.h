#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tovrel::platform {

/// Who may use the file that replace_file_contents leaves behind.
enum class FileAccess {
    Usual,      ///< an existing file keeps its permissions; a new one gets what the umask allows
    OwnerOnly,  ///< read and write for the owner alone (0600), from the moment the bytes exist
};

/// Replaces the file's contents with bytes in one step: the bytes go to a temporary file in the
/// same folder, are flushed to disk and then renamed over the file, so a crash leaves either the
/// old or the new contents, never half of them. The folder must exist.
/// Returns false (and a reason in error, when given) when the file could not be written.
bool replace_file_contents(const std::filesystem::path& file, std::string_view bytes,
                           std::string* error = nullptr, FileAccess access = FileAccess::Usual);

/// As replace_file_contents, but leaves the flush to disk to the system (or to a later
/// sync_file_system): readers never see half a file, a crash may lose the file. For the many
/// files of one run that are synced together at its end.
bool replace_file_contents_unsynced(const std::filesystem::path& file, std::string_view bytes,
                                    std::string* error = nullptr);

}  // namespace tovrel::platform
