#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of adding several pasted item addresses at once; each follows a time
// stamp. One address alone logs what address analysis logs (item_list_log.h).

namespace tovrel::itemlist {

enum class AddressBatchLog {
    NoItem,   ///< a link, or a line of the paste, that gave no item: the text as pasted
    Summary,  ///< rows added, duplicates left out, pieces that gave no item
};

// clang-format off
inline constexpr LogTemplate<AddressBatchLog> kAddressBatchLog[] = {
    {AddressBatchLog::NoItem,  1, "  地址输入不正确，未识别到宝贝：{1}"},
    {AddressBatchLog::Summary, 3, "  宝贝添加完成 【共添加了：  {1}  个宝贝，跳过重复：  {2}  个，未识别：  {3}  处】"},
};
// clang-format on
static_assert(kinds_in_order(kAddressBatchLog));

/// The template of a batch's log line.
constexpr std::string_view log_template(AddressBatchLog kind) {
    return template_for(kAddressBatchLog, kind);
}

}  // namespace tovrel::itemlist
