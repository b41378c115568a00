#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A file that only grows, each addition on the disk before the call returns: what a record of
// work must be when a kill or a power cut may come at any moment.

namespace tovrel::platform {

/// A new file opened for appending, held under an exclusive advisory lock while open so that
/// another process can tell it is still being written (see held_by_a_writer).
class SyncedAppendFile {
public:
    SyncedAppendFile() = default;
    ~SyncedAppendFile();
    SyncedAppendFile(const SyncedAppendFile&) = delete;
    SyncedAppendFile& operator=(const SyncedAppendFile&) = delete;

    /// Creates the file, which must not exist yet, and flushes its folder entry to disk. False
    /// with a reason in *error when it exists or cannot be made.
    bool create(const std::filesystem::path& file, std::string* error);
    /// Appends the bytes and flushes them to disk (fdatasync). False when any of it failed;
    /// a reader then sees at most a cut-off last addition.
    bool append(std::string_view bytes);
    /// Closes the file, which stays; its lock goes with it.
    void close();
    /// True between a good create() and close().
    bool is_open() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

/// True when a live SyncedAppendFile still holds the file open; false for a file whose writer
/// has ended in any way (a kill included) or that cannot be opened.
bool held_by_a_writer(const std::filesystem::path& file);

/// Flushes the folder's list of entries to disk, so that a file just made in it survives a
/// power cut. False when the folder cannot be opened or the system reports a failure.
bool sync_folder(const std::filesystem::path& folder);

}  // namespace tovrel::platform
