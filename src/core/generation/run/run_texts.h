#pragma once

#include <string_view>

#include "core/generation/run/run_log.h"

// The texts a generation run shows: its messages here, its activity-log lines in run_log.h.

namespace tovrel::generation {

/// Title of the run's messages.
inline constexpr std::string_view kRunMessageTitle = "提示";
/// Shown when a run is asked for more rows than one run may hold.
inline constexpr std::string_view kTooManyRowsText =
    "每次采集数量不超过1000个，如超过，请按帮助拆分为几次分别采集！";
/// Shown when a run is started while the path box is empty: it would write no file.
inline constexpr std::string_view kNoPathText = "请点‘更改’设置数据包保存位置后再生成数据包！";
/// Shown when the package file cannot be written; the rows stay in the list.
inline constexpr std::string_view kWriteFailedText =
    "数据包文件写入失败，宝贝仍保留在列表中，请检查保存位置后重新生成！";
/// Shown when a retry of the failed rows finds none: the last written run failed no row.
inline constexpr std::string_view kNothingToRetryText = "上次生成没有失败的宝贝，不需要重试！";
/// Shown when the failure report cannot be read for a retry.
inline constexpr std::string_view kRetryUnreadableText = "无法读取失败原因文件，请检查后再重试！";

/// The stop question: its title and text (buttons 是, 否, 取消).
inline constexpr std::string_view kStopQuestionTitle = "是否将已完成的宝贝生成数据包！";
inline constexpr std::string_view kStopQuestionText =
    "点< 是 >---中止并将已完成的宝贝生成数据包！\r\n\r\n"
    "点< 否 >---直接中止！\r\n\r\n"
    "点<取消>---不中止返回继续处理！";

/// The completion window: its caption, heading and the labels that precede the counts.
inline constexpr std::string_view kCompletionCaption = "复制完成！";
inline constexpr std::string_view kCompletionHeading = "复制已经完成：";
inline constexpr std::string_view kCompletionTotal = "下载总数： ";
inline constexpr std::string_view kCompletionSuccesses = "成功下载： ";
inline constexpr std::string_view kCompletionFailures = "下载失败： ";

}  // namespace tovrel::generation
