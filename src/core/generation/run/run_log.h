#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of a generation run, in the order a run writes them; each follows a
// time stamp.

namespace tovrel::generation {

enum class RunLog {
    Preparing,     ///< the run starts
    RowStart,      ///< worker, row, total, title: a worker claims a row
    RowDone,       ///< worker, row, total: the row's item is finished
    RowFailed,     ///< worker, row, total, reason: after RowDone, for an item that gave no row
    RunEnd,        ///< worker, row, total, successes, failures: the last worker writes the file
    WriteFailed,   ///< why the package file could not be written
    Written,       ///< the package file is written
    Location,      ///< the package file's path
    Report,        ///< the failure report's path: the run's failed rows and their reasons
    ReportFailed,  ///< why the failure report could not be written
};

// clang-format off
inline constexpr LogTemplate<RunLog> kRunLog[] = {
    {RunLog::Preparing,   0, "  准备开始采集宝贝……"},
    {RunLog::RowStart,    4, "线程：{1}  开始下载 第：{2}/{3} 个宝贝:{4}"},
    {RunLog::RowDone,     3, " 线程：{1} 第：{2}/{3} 个宝贝 下载完成！"},
    {RunLog::RowFailed,   4, " 线程：{1} 第：{2}/{3} 个宝贝 失败原因：{4}"},
    {RunLog::RunEnd,      5, "  线程：{1} 第：{2}/{3} 个宝贝 下载完成！成功： {4} 失败：{5} 正在写文件..."},
    {RunLog::WriteFailed, 1, " 文件写入失败：{1}"},
    {RunLog::Written,     0, " 文件写成功！"},
    {RunLog::Location,    1, " 数据包存放位置{1}"},
    {RunLog::Report,      1, " 失败的宝贝和原因已保存到{1}"},
    {RunLog::ReportFailed,1, " 失败原因文件写入失败：{1}"},
};
// clang-format on
static_assert(kinds_in_order(kRunLog));

/// The template of a run's log line.
constexpr std::string_view log_template(RunLog kind) {
    return template_for(kRunLog, kind);
}

/// Pieces that tell one kind of the run's lines from the others when the log is searched.
inline constexpr std::string_view kLogStartRow = "  开始下载 第：";
inline constexpr std::string_view kLogWriting = " 正在写文件...";
inline constexpr std::string_view kLogWritten = " 文件写成功！";
inline constexpr std::string_view kLogLocation = " 数据包存放位置";
inline constexpr std::string_view kLogWriteFailed = " 文件写入失败：";
inline constexpr std::string_view kLogFailureReason = " 个宝贝 失败原因：";
static_assert(log_template(RunLog::RowStart).find(kLogStartRow) != std::string_view::npos);
static_assert(log_template(RunLog::RunEnd).ends_with(kLogWriting));
static_assert(log_template(RunLog::Written) == kLogWritten);
static_assert(log_template(RunLog::Location).starts_with(kLogLocation));
static_assert(log_template(RunLog::WriteFailed).starts_with(kLogWriteFailed));
static_assert(log_template(RunLog::RowFailed).find(kLogFailureReason) != std::string_view::npos);

}  // namespace tovrel::generation
