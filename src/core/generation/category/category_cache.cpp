/*
 * Locates, checks, reads, writes and prunes per-category cache files in the run's options folder.
 * A path exists only for a non-empty home and an all-digit id. Filesystem errors go to local error
 * codes, so missing files yield empty results rather than exceptions.
 */
#include "core/generation/category/category_cache.h"

#include <system_error>

#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"
#include "core/platform/run_paths.h"

namespace tovrel::generation {

bool is_file_safe_category_id(std::string_view cid) {
    if (cid.empty()) {
        return false;
    }
    for (const char c : cid) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::filesystem::path category_folder(const std::filesystem::path& home) {
    return platform::RunPaths(home).options_folder();
}

std::optional<std::filesystem::path> category_cache_file(const std::filesystem::path& home,
                                                         std::string_view cid) {
    if (home.empty() || !is_file_safe_category_id(cid)) {
        return std::nullopt;
    }
    return platform::RunPaths(home).category_cache_file(cid);
}

std::optional<std::string> read_category_cache(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return platform::read_file(file);
}

std::string read_fresh_category_cache(const std::filesystem::path& file,
                                      std::filesystem::file_time_type now) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    // A failed time lookup, such as for a missing file, counts as stale. The bound is inclusive: a
    // file written at day 0 is still fresh at exactly day 30, and stale one clock tick later.
    if (ec || written + kCategoryCacheLife < now) {
        return {};
    }
    return read_category_cache(file).value_or(std::string());
}

bool write_category_cache(const std::filesystem::path& file, std::string_view content) {
    std::error_code ec;
    // A folder that cannot be made is ignored here; the write's own result then reports the
    // failure.
    std::filesystem::create_directories(file.parent_path(), ec);
    return platform::replace_file_contents(file, content);
}

void remove_empty_category_cache(const std::filesystem::path& file) {
    std::error_code ec;
    // The !ec test keeps a failed size lookup from counting as an empty file.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 &&
        !ec) {
        std::filesystem::remove(file, ec);
    }
}

}  // namespace tovrel::generation
