#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of the detail step of an item; each follows a time stamp.

namespace tovrel::generation {

enum class ItemLog {
    DetailStart,  ///< worker, row, total: the item's page has come
    FieldCut,     ///< worker, row, total, field, bytes, cap: a field was cut to its cap
};

// clang-format off
inline constexpr LogTemplate<ItemLog> kItemLog[] = {
    {ItemLog::DetailStart, 3, "线程：{1}  开始获取 第：{2}/{3} 个宝贝   基本信息！"},
    {ItemLog::FieldCut,    6, "线程：{1}  第：{2}/{3} 个宝贝 {4} 过长（{5} 字节），只保留前 {6} 字节"},
};
// clang-format on
static_assert(kinds_in_order(kItemLog));

/// The template of the detail step's log line.
constexpr std::string_view log_template(ItemLog kind) {
    return template_for(kItemLog, kind);
}

}  // namespace tovrel::generation
