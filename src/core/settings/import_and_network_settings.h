#pragma once

#include <filesystem>
#include <string_view>

#include "core/options_snapshot.h"
#include "core/ui.h"
#include "core/web/politeness.h"

// The settings of a package for another PC (the import folder) and of polite requests (the
// spacing between requests to a host, the proxy). Each is off while empty or 0, and a file that
// never had them keeps its bytes: a key is written only when it is on or already in the file.

namespace tovrel::settings {

/// The longest spacing the settings accept, in milliseconds (one minute).
inline constexpr int kMaxRequestDelayMs = 60000;

/// Shown (title "信息：") when the proxy box holds a password: it belongs in its own box.
inline constexpr std::string_view kProxyPasswordApartText = "代理密码请填在“代理密码”框中";

/// Reads the four keys into the controls (as the file has them) and the Settings values (only
/// what passes the checks; anything else counts as off).
void load_import_and_network_settings(const std::filesystem::path& ini, OptionControls& controls,
                                      Settings& values);

/// How the save of the four keys ended.
enum class ImportAndNetworkSave {
    Saved,
    BadImportFolder,  ///< kBadImportFolderText was shown; this key and the later ones kept
    BadProxy,         ///< a proxy message was shown; the proxy keys kept
};

/// Saves the four keys in order (import folder, spacing, proxy, proxy password) and updates
/// the Settings values; stops at a value that does not pass, with its message through ui.
/// all_written turns false when a write fails.
ImportAndNetworkSave save_import_and_network_settings(const std::filesystem::path& ini,
                                                      const OptionControls& controls,
                                                      Settings& values, Ui& ui, bool& all_written);

/// Sets the spacing and the proxy of the program's requests from the Settings values.
void apply_politeness(const Settings& values, web::Politeness& politeness);

}  // namespace tovrel::settings
