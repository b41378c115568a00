/*
 * Names the files and folders under a run directory and picks that directory when none is given.
 * RunPaths joins fixed names to its home, option files under options/. installed_data_folder
 * recognises a <prefix>/bin layout, and default_run_directory uses it to choose between the
 * program's folder and the user's data folder.
 */
#include "core/platform/run_paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tovrel::platform {
namespace {

constexpr std::string_view kOptionsFolder = "options";
constexpr std::string_view kSettingsFile = "options.ini";
constexpr std::string_view kEndpointsFile = "endpoints.ini";
constexpr std::string_view kCookiesFile = "cookies.txt";
constexpr std::string_view kJournalsFolder = "journals";
constexpr std::string_view kCategorySuffix = ".txt";
constexpr std::string_view kSpreadsheetFile = "temp.xlsx";
constexpr std::string_view kProgramName = "tovrel";
// An installed program lives in <prefix>/bin with its data in <prefix>/share/tovrel.
constexpr std::string_view kProgramsFolder = "bin";
constexpr std::string_view kSharedDataFolder = "share";

}  // namespace

std::filesystem::path RunPaths::options_folder() const {
    return m_home / kOptionsFolder;
}

std::filesystem::path RunPaths::settings_file() const {
    return options_folder() / kSettingsFile;
}

std::filesystem::path RunPaths::endpoints_file() const {
    return options_folder() / kEndpointsFile;
}

std::filesystem::path RunPaths::cookies_file() const {
    return options_folder() / kCookiesFile;
}

// The id is joined as given: cid "123" gives home/options/123.txt.
std::filesystem::path RunPaths::category_cache_file(std::string_view cid) const {
    return options_folder() / (std::string(cid) + std::string(kCategorySuffix));
}

std::filesystem::path RunPaths::journals_folder() const {
    return options_folder() / kJournalsFolder;
}

std::filesystem::path RunPaths::spreadsheet_file() const {
    return m_home / kSpreadsheetFile;
}

std::filesystem::path installed_data_folder(const std::filesystem::path& program_folder) {
    std::filesystem::path folder = program_folder.lexically_normal();
    // A trailing separator leaves an empty filename after normalising, so /usr/bin/ is cut to
    // /usr/bin before the check.
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    if (folder.filename() != kProgramsFolder) {
        return {};
    }
    // For /usr/bin this is /usr/share/tovrel; a file system error counts as no folder.
    std::filesystem::path data = folder.parent_path() / kSharedDataFolder / kProgramName;
    std::error_code error;
    if (!std::filesystem::is_directory(data, error)) {
        return {};
    }
    return data;
}

std::filesystem::path default_run_directory(const std::filesystem::path& program_folder) {
    // An installed program never writes beside itself, not even when run by root, who could.
    if (installed_data_folder(program_folder).empty()) {
        // options/ is made on the spot when missing; either check succeeding keeps the run
        // directory beside the program.
        std::error_code error;
        const std::filesystem::path options = RunPaths(program_folder).options_folder();
        if (std::filesystem::is_directory(options, error) ||
            std::filesystem::create_directories(options, error)) {
            return program_folder;
        }
    }
    std::filesystem::path data;
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls back to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        // With neither variable usable the program's folder is returned, even for an installed
        // program or one whose options/ could not be made.
        return program_folder;
    }
    return data / kProgramName;
}

}  // namespace tovrel::platform
