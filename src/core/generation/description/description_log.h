#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of the description step of an item; each follows a time stamp.

namespace tovrel::generation {

enum class DescriptionLog {
    Start,   ///< worker, row, total: the step begins
    Done,    ///< worker, row, total: both descriptions have come
    Failed,  ///< worker, row, total, why: a description service gave no answer to read
};

// clang-format off
inline constexpr LogTemplate<DescriptionLog> kDescriptionLog[] = {
    {DescriptionLog::Start, 3, "线程：{1}  开始获取 第：{2}/{3}  个宝贝   描述信息！"},
    {DescriptionLog::Done,  3, "线程：{1}  成功获取 第：{2}/{3}  个宝贝   描述信息！"},
    {DescriptionLog::Failed, 4, "线程：{1}  未能获取 第：{2}/{3}  个宝贝   描述信息：{4}"},
};
// clang-format on
static_assert(kinds_in_order(kDescriptionLog));

/// The template of a description step's log line.
constexpr std::string_view log_template(DescriptionLog kind) {
    return template_for(kDescriptionLog, kind);
}

}  // namespace tovrel::generation
