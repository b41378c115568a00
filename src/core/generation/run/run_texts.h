#pragma once

#include <string_view>

// The texts a generation run shows: its activity-log lines (each follows a time stamp) and its
// messages. Kept together so the log reads the same from every place that writes it.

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

/// Log texts, in the order a run writes them.
inline constexpr std::string_view kLogPreparing = "  准备开始采集宝贝……";
inline constexpr std::string_view kLogWorker = "线程：";
inline constexpr std::string_view kLogStartRow = "  开始下载 第：";
inline constexpr std::string_view kLogStartRowEnd = " 个宝贝:";
inline constexpr std::string_view kLogDoneWorker = " 线程：";
inline constexpr std::string_view kLogDoneRow = " 第：";
inline constexpr std::string_view kLogDoneRowEnd = " 个宝贝 下载完成！";
inline constexpr std::string_view kLogEndWorker = "  线程：";
inline constexpr std::string_view kLogEndSuccesses = " 个宝贝 下载完成！成功： ";
inline constexpr std::string_view kLogEndFailures = " 失败：";
inline constexpr std::string_view kLogWriting = " 正在写文件...";
inline constexpr std::string_view kLogWritten = " 文件写成功！";
inline constexpr std::string_view kLogLocation = " 数据包存放位置";
inline constexpr std::string_view kLogWriteFailed = " 文件写入失败：";

}  // namespace tovrel::generation
