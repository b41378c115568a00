#pragma once

#include <filesystem>
#include <string_view>

namespace tovrel::platform {

/// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs (in $XDG_CONFIG_HOME, else
/// $HOME/.config), else $HOME/Desktop. Empty when neither HOME nor the file gives a folder.
std::filesystem::path desktop_folder();

/// The desktop folder that the text of a user-dirs.dirs file names, with "$HOME" replaced by
/// home; empty when the text has no usable XDG_DESKTOP_DIR line.
std::filesystem::path desktop_from_user_dirs(std::string_view text,
                                             const std::filesystem::path& home);

}  // namespace tovrel::platform
