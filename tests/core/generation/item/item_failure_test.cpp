/*
 * Checks that item_failure_of sorts a fetched item into one ItemFailure, and that
 * item_failure_text gives every reason its own text. Each case builds an ItemContext holding only
 * a page and a timed-out flag, then passes whether an item source is configured. The empty-page
 * cases are told apart by that flag and by the timeout. Page content picks among removed,
 * not-an-item and untitled. A separate check shows that a record title alone gives no failure.
 */
#include "core/generation/item/item_failure.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

// One table row: the page text, the timeout flag, whether a source is available, and the expected
// failure with its text.
struct Case {
    const char* name;
    std::string page;
    bool timed_out;
    bool source_available;
    ItemFailure failure;
    std::string_view text;
};

// clang-format off
const Case kCases[] = {
    {"no answer", "", false, true, ItemFailure::NoReply, "没有取到宝贝页面"},
    {"no item source configured", "", false, false, ItemFailure::SourceUnavailable,
     "取宝贝数据的服务没有配置"},
    {"no answer in time", "", true, true, ItemFailure::TimedOut, "超时"},
    {"the ordinary site's no-item page",
     "<div class=\"error-notice-hd\">很抱歉，您查看的宝贝不存在，可能已下架或者被转移。</div>",
     false, true, ItemFailure::ItemRemoved, "宝贝已下架或不存在"},
    {"the mall's not-found page", "<h1>很抱歉，您查看的商品找不到了！</h1>", false, true,
     ItemFailure::ItemRemoved, "宝贝已下架或不存在"},
    {"an item page saying it is off the shelf",
     "<a href=\"x?cat=item%5f50010850&\">此宝贝已下架</a>", false, true,
     ItemFailure::ItemRemoved, "宝贝已下架或不存在"},
    {"a login page", "<form id=\"J_Form\" action=\"/member/login.jhtml\">登录</form>", false, true,
     ItemFailure::NotItemPage, "页面不是宝贝页面（登录或验证页）"},
    {"an item page without a title", "<a href=\"x?cat=item%5f50010850&\">", false, true,
     ItemFailure::NoTitle, "宝贝页面没有标题"},
};
// clang-format on

// Each way an item can give no row has its own reason, and no two reasons read alike.
TEST(ItemFailureTest, EachFailureHasItsOwnReason) {
    std::set<std::string_view> texts;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh context has no title, so every table row is judged as a failure.
        ItemContext item;
        item.page = c.page;
        item.timed_out = c.timed_out;
        const ItemFailure failure = item_failure_of(item, c.source_available);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(item_failure_text(failure), c.text);
        texts.insert(item_failure_text(failure));
    }
    // Eight rows give six distinct texts because three removed-item pages share one reason.
    EXPECT_EQ(texts.size(), 6u);
    // A title in the record means no failure, even with an empty page and no timeout.
    ItemContext titled;
    titled.result.record.title = "连衣裙";
    EXPECT_EQ(item_failure_of(titled, true), ItemFailure::None);
    EXPECT_EQ(item_failure_text(ItemFailure::None), "");
    // OutOfTime comes from no table row, yet it still has a non-empty text.
    EXPECT_FALSE(item_failure_text(ItemFailure::OutOfTime).empty());
}

}  // namespace
}  // namespace tovrel::generation
