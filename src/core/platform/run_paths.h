#pragma once

#include <filesystem>
#include <string_view>

namespace tovrel::platform {

/// The files and folders the program keeps under its run directory ("home"): the one place
/// that knows their names.
class RunPaths {
public:
    explicit RunPaths(std::filesystem::path home) : m_home(std::move(home)) {}

    /// The run directory itself.
    const std::filesystem::path& home() const { return m_home; }
    /// home/options: settings, endpoints, cookies and the category cache.
    std::filesystem::path options_folder() const;
    /// options/options.ini
    std::filesystem::path settings_file() const;
    /// options/endpoints.ini
    std::filesystem::path endpoints_file() const;
    /// options/cookies.txt
    std::filesystem::path cookies_file() const;
    /// options/<cid>.txt; the caller checks that the id names a plain file.
    std::filesystem::path category_cache_file(std::string_view cid) const;
    /// home/temp.xlsx: the list as a spreadsheet for the desktop's spreadsheet program.
    std::filesystem::path spreadsheet_file() const;

private:
    std::filesystem::path m_home;
};

}  // namespace tovrel::platform
