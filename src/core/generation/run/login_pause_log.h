#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines and the question of a run that paused itself at a login or
// verification page; each line follows a time stamp.

namespace tovrel::generation {

enum class LoginPauseLog {
    Paused,    ///< worker, row, total, page name: a block page came; the run holds
    Resumed,   ///< the run goes on after the pause; the held items are asked again
    NoAnswer,  ///< no one can log in here: the run stops and writes what is finished
};

// clang-format off
inline constexpr LogTemplate<LoginPauseLog> kLoginPauseLog[] = {
    {LoginPauseLog::Paused,   4, " 线程：{1} 第：{2}/{3} 个宝贝 取到的是{4}，不是宝贝页面！采集已暂停，请登录或完成验证后继续"},
    {LoginPauseLog::Resumed,  0, "  采集继续，重新获取遇到登录或验证页的宝贝……"},
    {LoginPauseLog::NoAnswer, 0, "  无法在这里登录或验证，采集停止，已完成的宝贝生成数据包"},
};
// clang-format on
static_assert(kinds_in_order(kLoginPauseLog));

/// The template of a login pause's log line.
constexpr std::string_view log_template(LoginPauseLog kind) {
    return template_for(kLoginPauseLog, kind);
}

/// The question a window asks when the run paused itself; {1} is the page's name. Its buttons:
/// kLoginPauseLogin, kLoginPauseResume, kLoginPauseStop.
inline constexpr std::string_view kLoginPauseTitle = "采集已暂停：需要登录或验证";
inline constexpr std::string_view kLoginPauseText =
    "取宝贝页面时淘宝给的是{1}，不是宝贝页面，采集已暂停。\r\n\r\n"
    "点< 登录 >---打开登录窗口，登录或完成验证后关闭窗口，采集接着进行！\r\n\r\n"
    "点< 继续 >---已经在别处登录或验证过，直接接着采集！\r\n\r\n"
    "点< 停止 >---中止并将已完成的宝贝生成数据包！";
inline constexpr std::string_view kLoginPauseLogin = "登录";
inline constexpr std::string_view kLoginPauseResume = "继续";
inline constexpr std::string_view kLoginPauseStop = "停止";

}  // namespace tovrel::generation
