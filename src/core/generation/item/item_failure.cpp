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
    {ItemFailure::NotItemPage, "页面不是宝贝页面"},
    {ItemFailure::NoTitle, "宝贝页面没有标题"},
    {ItemFailure::OutOfTime, "超时：超过了单个宝贝的时限"},
};

}  // namespace

std::string_view item_failure_text(ItemFailure failure) {
    for (const FailureText& entry : kFailureTexts) {
        if (entry.failure == failure)
            return entry.text;
    }
    return {};
}

ItemFailure item_failure_of(const ItemContext& item, const ItemRecord& record,
                            bool source_available) {
    if (!record.title.empty())
        return ItemFailure::None;
    if (item.timed_out)
        return ItemFailure::TimedOut;
    if (item.block_page != BlockPage::None)
        return ItemFailure::NotItemPage;
    if (item.page.empty())
        return source_available ? ItemFailure::NoReply : ItemFailure::SourceUnavailable;
    // An item page names its category; a login, verification or error page does not.
    if (item_category_id(item.page).empty())
        return ItemFailure::NotItemPage;
    return ItemFailure::NoTitle;
}

}  // namespace tovrel::generation
