#pragma once

#include <string>
#include <string_view>

#include "core/web/credential_pool.h"

namespace tovrel::app {

/// The version text of the status bar's first part.
inline constexpr std::string_view kVersionText = "版本号：V3.56";
/// The update notice (title "提示"), shown once per start when the pool names another version.
inline constexpr std::string_view kUpdateNoticeTitle = "提示";
inline constexpr std::string_view kUpdateNoticeText = "版本已升级，工具开始页右侧有下载链接！";

/// The version digits of a version text: what follows its last "V", every "." removed
/// ("版本号：V3.56" gives "356").
std::string version_digits(std::string_view version_text);

/// True when characters 4 to 6 of the first entry's key differ from the version digits (also
/// when the pool is empty or the key too short to hold them).
bool update_available(const web::CredentialPool& pool,
                      std::string_view version_text = kVersionText);

}  // namespace tovrel::app
