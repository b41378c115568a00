/*
 * Finds the user's desktop folder from the XDG_DESKTOP_DIR line of user-dirs.dirs, falling back to
 * $HOME/Desktop. desktop_from_user_dirs only parses text, so desktop_folder reads the file and
 * supplies home.
 */
#include "core/platform/desktop_folder.h"

#include <cstdlib>
#include <string>

#include "core/platform/file_io.h"

namespace tovrel::platform {
namespace {

constexpr std::string_view kDesktopKey = "XDG_DESKTOP_DIR=";
constexpr std::string_view kHomeVariable = "$HOME";

std::filesystem::path environment_path(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    return value;
}

}  // namespace

std::filesystem::path desktop_from_user_dirs(std::string_view text,
                                             const std::filesystem::path& home) {
    std::filesystem::path found;
    // Each usable XDG_DESKTOP_DIR line overwrites found, so the last one wins; a line that fails a
    // check is skipped.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (!line.starts_with(kDesktopKey)) {
            continue;
        }
        std::string_view value = line.substr(kDesktopKey.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) {
            value.remove_suffix(1);
        }
        // The value must be quoted: "$HOME/Desktop" with its quotes becomes $HOME/Desktop; an
        // unquoted value is ignored.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        // Only "$HOME/…" or an absolute path are valid forms; "$HOME/" alone is the home folder.
        if (value.starts_with(kHomeVariable)) {
            std::string_view rest = value.substr(kHomeVariable.size());
            // Leading slashes are dropped so the join appends to home instead of replacing it:
            // "$HOME//Work" with home /u gives /u/Work.
            while (rest.starts_with('/')) {
                rest.remove_prefix(1);
            }
            // Without a home a $HOME line cannot be resolved, and any earlier result stays.
            if (home.empty()) {
                continue;
            }
            found = rest.empty() ? home : home / std::string(rest);
        } else if (value.starts_with('/')) {
            found = std::string(value);
        }
    }
    return found;
}

std::filesystem::path desktop_folder() {
    const auto home = environment_path("HOME");
    auto config = environment_path("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home / ".config";
    }
    if (!config.empty()) {
        auto desktop = desktop_from_user_dirs(
            read_file(config / "user-dirs.dirs").value_or(std::string()), home);
        if (!desktop.empty()) {
            return desktop;
        }
    }
    return home.empty() ? std::filesystem::path{} : home / "Desktop";
}

}  // namespace tovrel::platform
