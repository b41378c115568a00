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
    /// options/journals: one note per run whose journal has not been written as a package.
    std::filesystem::path journals_folder() const;
    /// home/temp.xlsx: the list as a spreadsheet for the desktop's spreadsheet program.
    std::filesystem::path spreadsheet_file() const;

private:
    std::filesystem::path m_home;
};

/// The data folder of an installed program: <prefix>/share/tovrel when the program's folder is
/// <prefix>/bin and that folder exists; empty for a program run from its build or copy folder.
std::filesystem::path installed_data_folder(const std::filesystem::path& program_folder);

/// The run directory when none is given: the program's own folder, where a copied program keeps
/// its options beside it; but for an installed program, or when options/ can be neither found
/// nor made in its folder, the user's data folder $XDG_DATA_HOME/tovrel (else
/// $HOME/.local/share/tovrel), so that settings and logins are still kept.
std::filesystem::path default_run_directory(const std::filesystem::path& program_folder);

}  // namespace tovrel::platform
