#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The per-category cache under the run directory: home/options/<cid>.txt, UTF-8, fresh for 30
// days by its modification time.

namespace tovrel::generation {

/// How long a cache file counts as fresh.
inline constexpr std::chrono::hours kCategoryCacheLife{24 * 30};

/// True when the category id may name a file: one or more ASCII digits and nothing else.
bool is_file_safe_category_id(std::string_view cid);

/// home/options: where the cache files and the archive's files go.
std::filesystem::path category_folder(const std::filesystem::path& home);

/// home/options/<cid>.txt; nothing when home is empty or the id is not all digits.
std::optional<std::filesystem::path> category_cache_file(const std::filesystem::path& home,
                                                         std::string_view cid);

/// The file's content when its modification time plus kCategoryCacheLife is at or after now;
/// "" when it is stale, missing or unreadable.
std::string read_fresh_category_cache(const std::filesystem::path& file,
                                      std::filesystem::file_time_type now);

/// The file's content whatever its age; nothing when there is no readable file.
std::optional<std::string> read_category_cache(const std::filesystem::path& file);

/// Removes the file when it is empty (it holds no data, only a date); leaves any other alone.
void remove_empty_category_cache(const std::filesystem::path& file);

/// Writes the content in one step (a reader never sees half of it), creating the folder;
/// false when it could not be written.
bool write_category_cache(const std::filesystem::path& file, std::string_view content);

}  // namespace tovrel::generation
