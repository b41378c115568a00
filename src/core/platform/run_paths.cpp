#include "core/platform/run_paths.h"

#include <string>

namespace tovrel::platform {
namespace {

constexpr std::string_view kOptionsFolder = "options";
constexpr std::string_view kSettingsFile = "options.ini";
constexpr std::string_view kEndpointsFile = "endpoints.ini";
constexpr std::string_view kCookiesFile = "cookies.txt";
constexpr std::string_view kCategorySuffix = ".txt";
constexpr std::string_view kSpreadsheetFile = "temp.xlsx";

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

std::filesystem::path RunPaths::category_cache_file(std::string_view cid) const {
    return options_folder() / (std::string(cid) + std::string(kCategorySuffix));
}

std::filesystem::path RunPaths::spreadsheet_file() const {
    return m_home / kSpreadsheetFile;
}

}  // namespace tovrel::platform
