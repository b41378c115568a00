#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/options_snapshot.h"
#include "core/ui.h"

namespace tovrel::settings {

/// The items of the failure-handling list, in order; item n stands for failure handling n.
inline constexpr std::array<std::string_view, 3> kFailureHandlingItems = {"保持不变", "删除图片",
                                                                          "重新下载 仍失败删除"};

/// Messages of "保存配置" (title, text).
inline constexpr std::string_view kSettingsInfoTitle = "信息：";
inline constexpr std::string_view kNoFailureHandlingText = "请设置图片下载失败处理方式";
inline constexpr std::string_view kNoReplacementLinkText = "请填写待替换链接！";
inline constexpr std::string_view kSavedTitle = "提示";
inline constexpr std::string_view kSavedText = "已经保存！";

/// The settings file below a run directory: options/options.ini.
std::filesystem::path settings_path(const std::filesystem::path& home);

/// The default settings file as it is written: GBK bytes, lines joined by CR LF, no line break
/// after the last.
std::string default_settings_file();

/// Creates the folder "options" and the default settings file when options/options.ini is not a
/// file. False (with the reason in error, when given) when it was missing and could not be made.
bool ensure_settings_file(const std::filesystem::path& home, std::string* error = nullptr);

/// Loads the settings file into the option controls and the Settings values, key by key, with
/// the fallback of each key; an unreadable file reads as if every key were missing. The import
/// folder and the network keys follow (import_and_network_settings.h).
void load_settings(const std::filesystem::path& ini, OptionControls& controls, Settings& values);

/// How "保存配置" ended.
enum class SaveOutcome {
    Saved,              ///< every step ran; "已经保存！" was shown
    NoFailureHandling,  ///< no failure handling chosen; only `download` was written
    NoReplacementLink,  ///< links to be replaced but no address given; the later keys kept
    BadImportFolder,    ///< the import folder is no Windows folder; it and the later keys kept
    BadProxy,           ///< the proxy cannot be read or holds its password; proxy keys kept
};

/// The result of save_settings.
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    bool all_written = true;  ///< false when some key could not be written to the file
};

/// Saves the option controls to the settings file key by key, in the order of the page, and
/// updates the Settings values from them. Shows the stopping message or "已经保存！" through ui;
/// a failed write is not shown, only returned.
SaveResult save_settings(const std::filesystem::path& ini, const OptionControls& controls,
                         Settings& values, Ui& ui);

}  // namespace tovrel::settings
