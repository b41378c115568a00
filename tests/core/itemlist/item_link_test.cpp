/*
 * Checks how read_item_link sorts pasted text into an item id, a short link or text fetched as
 * typed, how item_id_of_address finds an id in an address a short link leads to, and how the hosts
 * in web::Endpoints steer both. The endpoints here give a market host with a port, a mall host and
 * a short-link host, so matching on configured hosts can be told apart from matching on fixed
 * ones.
 */
#include "core/itemlist/item_link.h"

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

// "s.test" is the only short-link host, so the m.tb.cn link below stays AsTyped.
web::Endpoints endpoints() {
    web::Endpoints e;
    e.MarketItemHost = "item.test:81";
    e.MallItemHost = "mall.test";
    e.ShortLinkHost = "s.test";
    return e;
}

TEST(ItemLinkTest, PastedTextsAndWhatTheyName) {
    using K = ItemLinkKind;
    struct Case {
        const char* name;
        std::string typed;
        ItemLink expected;
    };
    // AsTyped returns the pasted text untouched, blanks included, unless a link was cut out of
    // shared text. A mobile page gives ItemId only when its "id" value is all digits; "itemId" is
    // not read, and host and scheme case is ignored. A bare id is all digits after trimming, and
    // 21 digits are already too many. A short link needs the configured host and an "h." path with
    // a non-empty code; it is trimmed and, in shared text, ends at a blank, a full-width comma or
    // a quote.
    const Case cases[] = {
        // Forms fetched exactly as typed, blanks and all.
        {"item page",
         "https://item.taobao.com/item.htm?id=123",
         {K::AsTyped, "https://item.taobao.com/item.htm?id=123"}},
        {"item page with blanks",
         " http://item.test:81/item.htm?id=5 ",
         {K::AsTyped, " http://item.test:81/item.htm?id=5 "}},
        {"not a link", "请输入宝贝地址", {K::AsTyped, "请输入宝贝地址"}},
        {"link with a Chinese query",
         "http://x.test/a?q=衣服",
         {K::AsTyped, "http://x.test/a?q=衣服"}},
        {"mobile page without id",
         "https://h5.m.taobao.com/awp/core/detail.htm?spm=1",
         {K::AsTyped, "https://h5.m.taobao.com/awp/core/detail.htm?spm=1"}},
        {"mobile page, id not a number",
         "https://h5.m.taobao.com/awp/core/detail.htm?id=12a",
         {K::AsTyped, "https://h5.m.taobao.com/awp/core/detail.htm?id=12a"}},
        {"short-link host, other path",
         "http://s.test/item.htm?id=7",
         {K::AsTyped, "http://s.test/item.htm?id=7"}},
        {"short link with an empty code", "http://s.test/h.", {K::AsTyped, "http://s.test/h."}},
        {"digits and letters", "5300abc", {K::AsTyped, "5300abc"}},
        {"too many digits", "123456789012345678901", {K::AsTyped, "123456789012345678901"}},
        // Mobile item pages.
        {"h5 page",
         "https://h5.m.taobao.com/awp/core/detail.htm?ft=t&id=530000000101&spm=a",
         {K::ItemId, "530000000101"}},
        {"intl page", "https://m.intl.taobao.com/detail/detail.html?id=42", {K::ItemId, "42"}},
        {"mall page", "https://detail.m.tmall.com/item.htm?spm=a&id=43&skuId=9", {K::ItemId, "43"}},
        {"main page", "https://main.m.taobao.com/detail/index.html?id=44", {K::ItemId, "44"}},
        {"a.m page", "https://a.m.taobao.com/i45.htm?price=1", {K::ItemId, "45"}},
        {"upper-case host and scheme",
         "HTTPS://H5.M.Taobao.com/awp/core/detail.htm?id=46",
         {K::ItemId, "46"}},
        {"escaped ampersand",
         "https://h5.m.taobao.com/awp/core/detail.htm?a=1&amp;id=47",
         {K::ItemId, "47"}},
        {"fragment", "https://m.intl.taobao.com/detail/detail.html?id=48#desc", {K::ItemId, "48"}},
        {"other id key only",
         "https://h5.m.taobao.com/awp/core/detail.htm?itemId=49",
         {K::AsTyped, "https://h5.m.taobao.com/awp/core/detail.htm?itemId=49"}},
        // Short links.
        {"short link",
         "https://s.test/h.AbC12?tk=x",
         {K::ShortLink, "https://s.test/h.AbC12?tk=x"}},
        {"short link with blanks", "  http://S.test/h.Q  ", {K::ShortLink, "http://S.test/h.Q"}},
        {"other short-link host",
         "https://m.tb.cn/h.AbC12",
         {K::AsTyped, "https://m.tb.cn/h.AbC12"}},
        // Shared text.
        {"shared short link",
         "【淘宝】https://s.test/h.abc?tk=Zx9 CZ0001 「宝贝标题」\n点击链接直接打开",
         {K::ShortLink, "https://s.test/h.abc?tk=Zx9"}},
        {"shared link ended by Chinese",
         "【宝贝】http://s.test/h.def，复制这条信息￥AbC￥后打开",
         {K::ShortLink, "http://s.test/h.def"}},
        {"shared mobile page",
         "快来看 https://h5.m.taobao.com/awp/core/detail.htm?id=50 好物",
         {K::ItemId, "50"}},
        {"shared item page",
         "看看这个 https://item.taobao.com/item.htm?id=51&spm=x 不错",
         {K::AsTyped, "https://item.taobao.com/item.htm?id=51&spm=x"}},
        {"link in quotes", "地址\"http://s.test/h.q1\"", {K::ShortLink, "http://s.test/h.q1"}},
        // Bare ids.
        {"bare id", "530000000301", {K::ItemId, "530000000301"}},
        {"bare id with blanks", "\t 530000000302 \r\n", {K::ItemId, "530000000302"}},
    };
    const web::Endpoints e = endpoints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_item_link(c.typed, e), c.expected);
    }
}

TEST(ItemLinkTest, ItemIdsOfAddressesAShortLinkLeadsTo) {
    struct Case {
        const char* address;
        const char* id;
    };
    // Recognised addresses are item pages on fixed hosts, the a.m "i<digits>.htm" form and the two
    // configured hosts, whose port and letter case are allowed for; an unknown host, another path,
    // a non-digit id, a missing scheme or an empty address give "".
    const Case cases[] = {
        {"https://item.taobao.com/item.htm?ut_sk=1.x&id=61&sourceType=item", "61"},
        {"https://detail.tmall.com/item.htm?id=62", "62"},
        {"https://world.taobao.com/item/63.htm?spm=a", "63"},
        {"https://a.m.taobao.com/i64.htm", "64"},
        {"https://detail.m.tmall.com/item.htm?id=65", "65"},
        {"http://item.test:81/item.htm?id=66", "66"},
        {"http://MALL.test/item.htm?id=67", "67"},
        {"https://www.example.com/item.htm?id=68", ""},
        {"https://item.taobao.com/list.htm?id=69", ""},
        {"https://a.m.taobao.com/i70x.htm", ""},
        {"", ""},
        {"item.taobao.com/item.htm?id=71", ""},
    };
    const web::Endpoints e = endpoints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(item_id_of_address(c.address, e), c.id);
    }
}

// Clearing ShortLinkHost turns short-link reading off completely, so the same address falls back
// to AsTyped rather than matching some default host.
TEST(ItemLinkTest, NoShortLinksWithoutAHost) {
    web::Endpoints e = endpoints();
    EXPECT_TRUE(is_short_link("https://s.test/h.x", e));
    e.ShortLinkHost.clear();
    EXPECT_FALSE(is_short_link("https://s.test/h.x", e));
    EXPECT_EQ(read_item_link("https://s.test/h.x", e).kind, ItemLinkKind::AsTyped);
}

TEST(ItemLinkTest, ListedItemAddress) {
    EXPECT_EQ(listed_item_address(endpoints(), "7"), "http://item.test:81/item.htm?id=7");
}

}  // namespace
}  // namespace tovrel::itemlist
