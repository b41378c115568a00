#pragma once

#include <string_view>

// The activity-log texts of address analysis and the listing reader (each line follows a
// time stamp), and the texts of the page-range question.

namespace tovrel::itemlist {

inline constexpr std::string_view kLogAnalysing = "  正在分析地址……";
inline constexpr std::string_view kLogWrongItemAddress = "  地址输入不正确，未识别到宝贝！";
inline constexpr std::string_view kLogWrongShopAddress = "  店铺地址输入不正确，未识别到宝贝！";
inline constexpr std::string_view kLogWrongCategoryAddress = "  分类地址输入不正确，未识别到宝贝！";
inline constexpr std::string_view kLogCountStart = "  共搜索到：";
inline constexpr std::string_view kLogCountEnd = " 个商品";
inline constexpr std::string_view kLogShopEmpty = "  该店铺未识别到宝贝！";
inline constexpr std::string_view kLogCategoryEmpty = "  该分类未识别到宝贝！";
inline constexpr std::string_view kLogPagesStart = "  宝贝页码从第 1 页到第  ";
inline constexpr std::string_view kLogPagesMiddle = "  页下载，总页码数是 ";
inline constexpr std::string_view kLogPagesEnd = " 页！";

inline constexpr std::string_view kLogReaderThread = "  线程：";
inline constexpr std::string_view kLogReadingPage = "  正在读取宝贝列表 第：  ";
inline constexpr std::string_view kLogReadingPageOf = " /";
inline constexpr std::string_view kLogReadingPageEnd = " 页";
inline constexpr std::string_view kLogPageRead = "  读取成功，成功提取了：  ";
inline constexpr std::string_view kLogPageReadEnd = "  个宝贝";
inline constexpr std::string_view kLogListingDone = "  宝贝下载完成 【共提取了：  ";
inline constexpr std::string_view kLogListingDoneEnd = "  个宝贝】";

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
