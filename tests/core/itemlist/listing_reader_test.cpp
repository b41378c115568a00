/*
 * Tests reading a shop's paged item listing against a simulated market server. ReadListingPages
 * reads pages from state.PageNext + 1 up to PageCount, requesting search.htm with a pageNum
 * parameter. It appends rows to the shared list, writes progress lines to the log and leaves
 * PageNext at the last page read. Each page is cut down to its item area by narrow_listing_page,
 * and extract_listing_items then matches it against the list_templates table. The matched template
 * decides how id, title and price are taken. ShopSim supplies the server, state, list and log that
 * the reader and these checks share.
 */
#include "core/itemlist/listing_reader.h"

#include <gtest/gtest.h>

#include "core/itemlist/listing_templates.h"
#include "marketsim/server.h"
#include "marketsim/shop_catalog.h"
#include "marketsim/shop_routes.h"
#include "support/shop_sim.h"

namespace tovrel::itemlist {
namespace {

using itemlist::CollectMode;

// Each test gets a fresh simulator, and SetUp stops the test when the simulator failed to start.
class ListingReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shop.started()); }

    // Reads pages next + 1 to count of a shop's full listing.
    void read_shop(std::string_view label, int next, int count) {
        // Points the search at the simulator's shop named by label, then sets the page window
        // before the read.
        shop.state.SearchHost = shop.host(label);
        shop.state.PageNext = next;
        shop.state.PageCount = count;
        ReadListingPages(shop.context(), CollectMode::Shop, 1);
    }

    // The pageNum values of the listing requests the simulator saw, in order.
    std::vector<std::string> pages_requested() {
        std::vector<std::string> out;
        // Requests other than search.htm are ignored. A listing request without pageNum records
        // "-", so it still shows up in the sequence.
        for (const auto& r : shop.sim.server.requests()) {
            if (r.path.find("/search.htm") != std::string::npos)
                out.push_back(r.param("pageNum").value_or("-"));
        }
        return out;
    }

    test::ShopSim shop;
};

// The template shop "tpl" has seven pages. The expected rows are built from the simulator's own
// item tables. Items with plain_link are left out, because the 普通 id rule gives an empty id when
// no "&" follows the id (see IdRules). Items with no_price keep an empty price. PageNext ends at
// 7, the last page read.
TEST_F(ListingReaderTest, ReadsEveryTemplateWithItsIdTitleAndPriceRules) {
    read_shop("tpl", 0, 7);
    ASSERT_EQ(pages_requested(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));

    // The simulator's items, minus the "普通" links without "&" after the id, each row keeping
    // the price of its own place on the page.
    std::vector<ItemRow> expected;
    for (int page = 1; page <= 7; ++page) {
        for (const auto& item : marketsim::template_shop_items(page)) {
            if (item.plain_link)
                continue;
            expected.push_back(
                {item.title, item.no_price ? "" : item.price, shop.item_address(item.id), item.id});
        }
    }
    EXPECT_EQ(shop.list.rows(), expected);
    EXPECT_EQ(shop.state.PageNext, 7);
}

// Each tpl page N must be matched by the template at index N - 1. The pointer difference from
// list_templates().data() gives that index, and matches gives the number of items the template
// must find on the page.
TEST_F(ListingReaderTest, EachTemplateDecidesItsPage) {
    struct Case {
        int page;
        const char* name;
        std::size_t matches;
    };
    const Case cases[] = {
        {1, "普通", 3},   {2, "旺铺", 20}, {3, "店铺街", 3}, {4, "新天猫", 3},
        {5, "新天猫", 3}, {6, "普通", 3},  {7, "普通", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto page = marketsim::shop_listing_page("tpl", {"", c.page});
        ASSERT_TRUE(page.has_value());
        const std::string html = marketsim::listing_page_html(*page);
        const ListingPageItems found = extract_listing_items(narrow_listing_page(html));
        ASSERT_NE(found.matched, nullptr);
        EXPECT_EQ(found.matched->name, c.name);
        EXPECT_EQ(found.matched - list_templates().data(), c.page - 1);
        EXPECT_EQ(found.items.size(), c.matches);
    }
}

// The list already holds one row before the read, so each success line shows the running list
// total and not the page's own count. With one item per page that gives 2, 3 and 4, and the
// closing line repeats 4.
TEST_F(ListingReaderTest, WritesPageLinesWithTheListTotal) {
    shop.list.add({"已有宝贝", "", "http://x/1", "1"});
    read_shop("p3", 0, 3);
    const std::vector<std::string> expected = {
        "  线程：1  正在读取宝贝列表 第：  1 /3 页", "  线程：1  读取成功，成功提取了：  2  个宝贝",
        "  线程：1  正在读取宝贝列表 第：  2 /3 页", "  线程：1  读取成功，成功提取了：  3  个宝贝",
        "  线程：1  正在读取宝贝列表 第：  3 /3 页", "  线程：1  读取成功，成功提取了：  4  个宝贝",
        "  宝贝下载完成 【共提取了：  4  个宝贝】",
    };
    EXPECT_EQ(shop.log_texts(), expected);
}

// Starting at PageNext 9 of 12, only pages 10 to 12 are requested. A second call, with PageNext
// now at the page count, requests nothing and adds no rows.
TEST_F(ListingReaderTest, ReadsFromPageNextOnAndNothingWhenDone) {
    read_shop("p50", 9, 12);
    EXPECT_EQ(pages_requested(), (std::vector<std::string>{"10", "11", "12"}));
    EXPECT_EQ(shop.list.size(), 3u);
    EXPECT_EQ(shop.list.row(0)->id, "620000050010");

    shop.sim.server.clear_requests();
    ReadListingPages(shop.context(), CollectMode::Shop, 1);
    EXPECT_TRUE(pages_requested().empty());
    EXPECT_EQ(shop.list.size(), 3u);
}

// Page 2 of "flaky" yields no item but is still logged as a success with the unchanged total of 1,
// and page 3 is read afterwards. Seven lines are three pages times two lines plus the closing
// line.
TEST_F(ListingReaderTest, AnEmptyPageGivesNoRowsAndTheNextPageIsRead) {
    read_shop("flaky", 0, 3);
    EXPECT_EQ(pages_requested(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(shop.list.size(), 2u);
    const auto log = shop.log_texts();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[2], "  线程：1  正在读取宝贝列表 第：  2 /3 页");
    EXPECT_EQ(log[3], "  线程：1  读取成功，成功提取了：  1  个宝贝");
}

// A listing of a form no template knows (today's shops render their items from data) read no
// item because it could not be read: it says so, instead of counting "0 个宝贝".
TEST_F(ListingReaderTest, APageNoTemplateReadsSaysSo) {
    const std::string prefix = "/today" + std::string(marketsim::kShopDomain) + ":";
    shop.sim.server.on_get(
        prefix,
        [](const marketsim::Request&, marketsim::Response& res) {
            res.set_text(
                "<html><body><div id=\"ice-container\"></div><script>"
                "window.__ICE_APP_CONTEXT__={\"items\":[{\"id\":\"985000000001\"}]};"
                "</script></body></html>",
                "text/html; charset=utf-8");
        },
        marketsim::PathMatch::Prefix, marketsim::Schemes::Https);
    shop.list.add({"已有宝贝", "", "http://x/1", "1"});
    read_shop("today", 0, 2);
    EXPECT_EQ(pages_requested(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(shop.list.size(), 1u);
    const std::vector<std::string> expected = {
        "  线程：1  正在读取宝贝列表 第：  1 /2 页",
        "  店铺页面的格式无法识别",
        "  线程：1  正在读取宝贝列表 第：  2 /2 页",
        "  店铺页面的格式无法识别",
    };
    EXPECT_EQ(shop.log_texts(), expected);
    EXPECT_EQ(shop.state.PageNext, 2);
}

// The cases show the kept area runs from after "排序" up to "到第". With only the start marker, the
// area runs to the end of the page. With no markers, the page is returned unchanged. When "到第"
// comes first, the result is the text before it.
TEST(ListingTemplatesTest, NarrowsToTheItemArea) {
    EXPECT_EQ(narrow_listing_page("head 排序 items 到第 tail"), " items ");
    EXPECT_EQ(narrow_listing_page("items 到第 排序 tail"), "items ");
    EXPECT_EQ(narrow_listing_page("head 排序 items"), " items");
    EXPECT_EQ(narrow_listing_page("plain page"), "plain page");
}

// Page 1 of tpl places some items outside the item area. Reading the whole page finds them as
// well, and narrowing removes exactly those items and no other.
TEST(ListingTemplatesTest, OutsideItemsAreNotRead) {
    const auto page = marketsim::shop_listing_page("tpl", {"", 1});
    ASSERT_TRUE(page.has_value());
    ASSERT_FALSE(page->outside_items.empty());
    const std::string html = marketsim::listing_page_html(*page);
    const ListingPageItems whole = extract_listing_items(html);
    const ListingPageItems narrowed = extract_listing_items(narrow_listing_page(html));
    EXPECT_EQ(whole.items.size(), narrowed.items.size() + page->outside_items.size());
    for (const ListedItem& item : narrowed.items) {
        for (const auto& outside : page->outside_items)
            EXPECT_NE(item.id, outside.id);
    }
}

// template_item_id reads the id from the match by the template's rule. 普通 cuts element 1 at "&"
// and gives an empty id when there is no "&". 旺铺 takes element 1 whole. 店铺街 takes element 2. 新天猫
// takes the text before the first "&", or all of it when there is none.
TEST(ListingTemplatesTest, IdRules) {
    const auto t = list_templates();
    struct Case {
        const char* name;
        std::size_t row;
        text::PatternMatch match;
        const char* id;
    };
    const Case cases[] = {
        {"普通 up to &", 0, {"", "//i.example/item.htm?id=12&x=1", "t"}, "12"},
        {"普通 without &", 5, {"", "//i.example/item.htm?id=12", "t"}, ""},
        {"旺铺 whole", 1, {"", "34&x", "t"}, "34&x"},
        {"店铺街 group 2", 2, {"", "title", "56"}, "56"},
        {"新天猫 before &", 3, {"", "78&rn=1&b=2", "t"}, "78"},
        {"新天猫 without &", 4, {"", "90", "t"}, "90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(template_item_id(t[c.row], c.match), c.id);
    }
}

// Four items are followed by only two prices. Prices pair with items by position, so the first two
// items get 1.00 and 2.00 and the last two get an empty price instead of a shifted one. Text that
// no template matches gives a null matched.
TEST(ListingTemplatesTest, PricesPairByPlace) {
    std::string page;
    for (int i = 1; i <= 4; ++i) {
        page += "<a class=\"item-name\" href=\"//i/item.htm?id=" + std::to_string(i) +
                "\" target=\"_blank\">t" + std::to_string(i) + "</a>";
        if (i <= 2)
            page += "<span class=\"c-price\">" + std::to_string(i) + ".00</span>";
    }
    const ListingPageItems found = extract_listing_items(page);
    ASSERT_EQ(found.items.size(), 4u);
    EXPECT_EQ(found.items[0].price, "1.00");
    EXPECT_EQ(found.items[1].price, "2.00");
    EXPECT_EQ(found.items[2].price, "");
    EXPECT_EQ(found.items[3].price, "");
    EXPECT_EQ(extract_listing_items("no items here").matched, nullptr);
}

}  // namespace
}  // namespace tovrel::itemlist
