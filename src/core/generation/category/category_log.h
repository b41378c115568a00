#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of the category step of an item; each follows a time stamp.

namespace tovrel::generation {

enum class CategoryLog {
    Done,    ///< worker, row, total: the item is mapped onto its category
    Failed,  ///< worker, row, total, why: the item's basic information did not come
};

// clang-format off
inline constexpr LogTemplate<CategoryLog> kCategoryLog[] = {
    {CategoryLog::Done,   3, "线程：{1}  获取成功 第：{2}/{3} 个宝贝   基本信息！"},
    {CategoryLog::Failed, 4, "线程：{1}  未能获取 第：{2}/{3} 个宝贝   基本信息：{4}"},
};
// clang-format on
static_assert(kinds_in_order(kCategoryLog));

/// The template of a category step's log line.
constexpr std::string_view log_template(CategoryLog kind) {
    return template_for(kCategoryLog, kind);
}

}  // namespace tovrel::generation
