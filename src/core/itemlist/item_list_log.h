#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of filling the item list: address analysis, the listing reader and
// the list file's import; each follows a time stamp.

namespace tovrel::itemlist {

enum class ItemListLog {
    Analysing,             ///< a shop or category address is being analysed
    WrongItemAddress,      ///< the item address names no item
    WrongShopAddress,      ///< the shop address names no shop
    WrongCategoryAddress,  ///< the category address names no category
    ItemCount,             ///< the count the first listing page shows, as it shows it
    ShopEmpty,             ///< the shop lists no page
    CategoryEmpty,         ///< the category lists no page
    Pages,                 ///< the page total, as the page shows it (written twice)
    ReadingPage,           ///< reader thread, page, last page
    PageRead,              ///< reader thread, rows in the list now
    ListingDone,           ///< rows in the list after the last page
    UnreadLines,           ///< lines of an imported list file that were skipped
    DuplicatesSkipped,     ///< items an add left out because the list held their ids already
    UnknownListing,        ///< a listing page that no listing template reads
};

// clang-format off
inline constexpr LogTemplate<ItemListLog> kItemListLog[] = {
    {ItemListLog::Analysing,            0, "  正在分析地址……"},
    {ItemListLog::WrongItemAddress,     0, "  地址输入不正确，未识别到宝贝！"},
    {ItemListLog::WrongShopAddress,     0, "  店铺地址输入不正确，未识别到宝贝！"},
    {ItemListLog::WrongCategoryAddress, 0, "  分类地址输入不正确，未识别到宝贝！"},
    {ItemListLog::ItemCount,            1, "  共搜索到：{1} 个商品"},
    {ItemListLog::ShopEmpty,            0, "  该店铺未识别到宝贝！"},
    {ItemListLog::CategoryEmpty,        0, "  该分类未识别到宝贝！"},
    {ItemListLog::Pages,                1, "  宝贝页码从第 1 页到第  {1}  页下载，总页码数是 {1} 页！"},
    {ItemListLog::ReadingPage,          3, "  线程：{1}  正在读取宝贝列表 第：  {2} /{3} 页"},
    {ItemListLog::PageRead,             2, "  线程：{1}  读取成功，成功提取了：  {2}  个宝贝"},
    {ItemListLog::ListingDone,          1, "  宝贝下载完成 【共提取了：  {1}  个宝贝】"},
    {ItemListLog::UnreadLines,          1, "  宝贝列表文件中有 {1} 行无法读取，已跳过！"},
    {ItemListLog::DuplicatesSkipped,    1, "  已跳过 {1} 个列表中已有的重复宝贝！"},
    {ItemListLog::UnknownListing,       0, "  店铺页面的格式无法识别"},
};
// clang-format on
static_assert(kinds_in_order(kItemListLog));

/// The template of an item-list log line.
constexpr std::string_view log_template(ItemListLog kind) {
    return template_for(kItemListLog, kind);
}

}  // namespace tovrel::itemlist
