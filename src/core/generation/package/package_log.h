#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of the clean-up over the finished rows before the package is written;
// each follows a time stamp.

namespace tovrel::generation {

enum class PackageLog {
    TablesStart,  ///< promotion tables are being removed
    TablesDone,
    LinksStart,  ///< description links are being removed or replaced
    LinksDone,
};

// clang-format off
inline constexpr LogTemplate<PackageLog> kPackageLog[] = {
    {PackageLog::TablesStart, 0, "  根据设置，正在进行去除促销表格处理……"},
    {PackageLog::TablesDone,  0, "  促销表格处理完毕"},
    {PackageLog::LinksStart,  0, "  根据设置，正在进行描述超链接处理……"},
    {PackageLog::LinksDone,   0, "  描述超链接处理完毕"},
};
// clang-format on
static_assert(kinds_in_order(kPackageLog));

/// The template of a clean-up log line.
constexpr std::string_view log_template(PackageLog kind) {
    return template_for(kPackageLog, kind);
}

}  // namespace tovrel::generation
