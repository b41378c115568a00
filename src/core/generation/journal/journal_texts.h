#pragma once

#include <string_view>

#include "core/log_template.h"

// What the program says about journals: the activity-log lines and the words of the offer made
// at the next start after a run was cut off.

namespace tovrel::generation {

enum class JournalLog {
    NotKept,          ///< the journal could not be made; {1} why
    RecoverStart,     ///< the rows of a journal are being written; {1} the package file
    RecoverWritten,   ///< {1} rows were written to the package file {2}
    PicturesMissing,  ///< {1} pictures the rows name are no longer in the picture folder
    PackageTaken,     ///< a different file already has the package's name {1}
    RecoverFailed,    ///< the package {1} could not be written: {2}
};

// clang-format off
inline constexpr LogTemplate<JournalLog> kJournalLog[] = {
    {JournalLog::NotKept,         1, "  无法建立运行记录，运行中断时已完成的宝贝将无法恢复：{1}"},
    {JournalLog::RecoverStart,    1, "正在把上次中断的运行中已完成的宝贝写成数据包：{1}"},
    {JournalLog::RecoverWritten,  2, "已写入 {1} 个宝贝，数据包存放位置{2}"},
    {JournalLog::PicturesMissing, 1, "  有 {1} 张图片已不在图片文件夹中"},
    {JournalLog::PackageTaken,    1, "已有同名的数据包文件，没有覆盖：{1}"},
    {JournalLog::RecoverFailed,   2, "数据包写入失败：{1} {2}"},
};
// clang-format on
static_assert(kinds_in_order(kJournalLog));

/// The template of a journal log line.
constexpr std::string_view log_template(JournalLog kind) {
    return template_for(kJournalLog, kind);
}

/// The title of the offer and of the messages that follow it.
inline constexpr std::string_view kRecoveryTitle = "恢复数据包";
/// The offer; {1} the number of finished items, {2} the package file.
inline constexpr std::string_view kRecoveryQuestion =
    "上次运行中断前，有 {1} 个宝贝已经完成，但还没有写入数据包：\n{2}\n"
    "现在把它们写成数据包，并从宝贝列表中移除吗？";
/// The offer's buttons, in order: write now, ask again at the next start, throw away.
inline constexpr std::string_view kRecoveryWrite = "写入数据包";
inline constexpr std::string_view kRecoveryLater = "以后再说";
inline constexpr std::string_view kRecoveryDiscard = "丢弃";
/// After a written package; {1} the number of items, {2} the package file.
inline constexpr std::string_view kRecoveredText = "已把 {1} 个宝贝写成数据包：\n{2}";
/// When another file has the package's name; {1} that file.
inline constexpr std::string_view kPackageTakenText =
    "已有同名的数据包文件，没有覆盖：\n{1}\n请移走该文件后重新启动软件再写入。";
/// When the package cannot be written; {1} the file.
inline constexpr std::string_view kRecoverFailedText = "数据包写入失败：\n{1}";

}  // namespace tovrel::generation
