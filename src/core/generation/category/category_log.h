#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log line of the category step of an item; it follows a time stamp.

namespace tovrel::generation {

enum class CategoryLog {
    Done,  ///< worker, row, total: the item is mapped onto its category
};

// clang-format off
inline constexpr LogTemplate<CategoryLog> kCategoryLog[] = {
    {CategoryLog::Done, 3, "线程：{1}  获取成功 第：{2}/{3} 个宝贝   基本信息！"},
};
// clang-format on
static_assert(kinds_in_order(kCategoryLog));

/// The template of the category step's log line.
constexpr std::string_view log_template(CategoryLog kind) {
    return template_for(kCategoryLog, kind);
}

}  // namespace tovrel::generation
