#pragma once

#include <string_view>

// The texts of the page-range question. The activity-log lines of address analysis and the
// listing reader are in item_list_log.h.

namespace tovrel::itemlist {

/// The page-range question: caption, explanation, the captions around its two boxes.
inline constexpr std::string_view kPageRangeCaption = "待列出宝贝数量太多！";
inline constexpr std::string_view kPageRangeExplanation =
    "一次性列出宝贝太多有可能引起淘宝锁定IP！请输入本次列出的宝贝的起始和结尾页码！"
    "建议间隔不超过35页！";
inline constexpr std::string_view kPageRangeFrom = "从";
inline constexpr std::string_view kPageRangeTo = "至";
inline constexpr std::string_view kPageRangeButton = "确定";
/// The error label's text before any answer was refused.
inline constexpr std::string_view kPageRangeInitialError = "间隔超过35页！请修改！";
inline constexpr std::string_view kPageRangeBadPage = "起始页或结束页输入有误！请修改！";
inline constexpr std::string_view kPageRangeBadInterval =
    "超始页大于结束页或间隔大于35页！请修改！";

}  // namespace tovrel::itemlist
