#pragma once

#include <filesystem>

namespace tovrel::platform {

/// Flushes to disk everything written to the file system that holds `folder`, in one step;
/// false when the folder cannot be opened or the system reports a failure.
bool sync_file_system(const std::filesystem::path& folder);

}  // namespace tovrel::platform
