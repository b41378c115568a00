#include "core/generation/item/item_failure.h"

#include "core/generation/item/item_page_fields.h"

namespace tovrel::generation {
namespace {

struct FailureText {
    ItemFailure failure;
    std::string_view text;
};

constexpr FailureText kFailureTexts[] = {
    {ItemFailure::None, ""},
    {ItemFailure::SourceUnavailable, "取宝贝数据的服务没有配置"},
    {ItemFailure::NoReply, "没有取到宝贝页面"},
    {ItemFailure::TimedOut, "超时"},
    {ItemFailure::ItemRemoved, "宝贝已下架或不存在"},
    {ItemFailure::NotItemPage, "页面不是宝贝页面（登录或验证页）"},
    {ItemFailure::NoTitle, "宝贝页面没有标题"},
    {ItemFailure::OutOfTime, "超时：超过了单个宝贝的时限"},
};

// What the marketplace writes in place of an item that is off the shelf or gone: the ordinary
// site's "no item" page, the mall's "not found" page, and the detail services' error answer.
constexpr std::string_view kRemovedItemMarkers[] = {
    "您查看的宝贝不存在",        "此宝贝已下架", "宝贝已下架", "您查看的商品找不到了",
    "ERRCODE_QUERY_DETAIL_FAIL",
};

}  // namespace

bool is_removed_item_page(std::string_view page) {
    for (const std::string_view marker : kRemovedItemMarkers) {
        if (page.find(marker) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string_view item_failure_text(ItemFailure failure) {
    for (const FailureText& entry : kFailureTexts) {
        if (entry.failure == failure)
            return entry.text;
    }
    return {};
}

ItemFailure item_failure_of(const ItemContext& work, bool source_available) {
    if (!work.result.record.title.empty())
        return ItemFailure::None;
    if (work.timed_out)
        return ItemFailure::TimedOut;
    if (work.result.block_page != BlockPage::None)
        return ItemFailure::NotItemPage;
    if (work.page.empty())
        return source_available ? ItemFailure::NoReply : ItemFailure::SourceUnavailable;
    if (is_removed_item_page(work.page))
        return ItemFailure::ItemRemoved;
    // An item page names its category; a login, verification or error page does not.
    if (item_category_id(work.page).empty())
        return ItemFailure::NotItemPage;
    return ItemFailure::NoTitle;
}

}  // namespace tovrel::generation
