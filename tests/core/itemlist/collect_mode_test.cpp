/*
 * Checks that each collect mode turns into its own display text and back again, and that
 * collect_mode_from_text yields no value for any other text, including an English name, an empty
 * string and prompt text.
 */
#include "core/itemlist/collect_mode.h"

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

TEST(CollectModeTest, EachModeHasItsOwnText) {
    struct Case {
        CollectMode mode;
        const char* text;
    };
    const Case cases[] = {
        {CollectMode::Item, "单品"},
        {CollectMode::List, "列表"},
        {CollectMode::Shop, "店铺"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(collect_mode_text(c.mode), std::string_view(c.text));
        EXPECT_EQ(collect_mode_from_text(c.text), c.mode);
    }
}

// Matching is exact: only the three display texts name a mode.
TEST(CollectModeTest, AnyOtherTextIsNoMode) {
    EXPECT_EQ(collect_mode_from_text("店铺"), CollectMode::Shop);
    EXPECT_FALSE(collect_mode_from_text("shop").has_value());
    EXPECT_FALSE(collect_mode_from_text("").has_value());
    EXPECT_FALSE(collect_mode_from_text("请输入店铺地址").has_value());
}

}  // namespace
}  // namespace tovrel::itemlist
