/*
 * Tests AnalyseAddress against a simulated shop. Each test drives the fixture's ShopSim, calls the
 * analysis with a collect mode and a typed address (sometimes with a page range), then checks the
 * returned AnalysisOutcome, the rows in shop.list, the log lines, the listing state (SearchKind,
 * SearchBase, PageCount, PageNext) and the requests the simulator's server recorded. One ShopSim
 * serves all the cases of a test, so the case loops clear the list or the recorded requests before
 * each case when their checks must see that case alone. Page-range answers are queued on the fake
 * UI before the call that may ask for them.
 */
#include "core/itemlist/address_analysis.h"

#include <gtest/gtest.h>

#include "marketsim/gateway_routes.h"
#include "marketsim/shop_catalog.h"
#include "support/shop_sim.h"

namespace tovrel::itemlist {
namespace {

using itemlist::CollectMode;

// Each test gets its own ShopSim, but its list, state, log and request record carry over between
// the cases inside one test unless cleared.
class AddressAnalysisTest : public ::testing::Test {
protected:
    // Every test needs the simulator's server running, so a failed start ends the test before any
    // analysis.
    void SetUp() override { ASSERT_TRUE(shop.started()); }

    // Passes no page range, so long listings put their question to the fake UI.
    AnalysisOutcome analyse(CollectMode mode, const std::string& address) {
        return AnalyseAddress(shop.context(), mode, address);
    }

    // Drops the first path segment: find('/', 1) skips the leading slash, so the prefix before the
    // listing page goes and only the page, such as /search.htm, plus the query is kept.
    std::vector<std::string> listing_paths() {
        std::vector<std::string> out;
        for (const auto& r : shop.sim.server.requests())
            out.push_back(r.path.substr(r.path.find('/', 1)) + "?" + r.query);
        return out;
    }

    test::ShopSim shop;
};

// A whitespace-only address returns Blank at once: no log line, no request, and a SearchKind set
// beforehand (2) is left as it was.
TEST_F(AddressAnalysisTest, BlankAddressDoesNothing) {
    shop.state.SearchKind = 2;
    EXPECT_EQ(analyse(CollectMode::Shop, "  \t "), AnalysisOutcome::Blank);
    EXPECT_TRUE(shop.ui.log().empty());
    EXPECT_TRUE(shop.sim.server.requests().empty());
    EXPECT_EQ(shop.state.SearchKind, 2);
}

// Each case builds a single item page with one id form and a title choice; form 0 writes no id and
// title 0 no title, and only rows with both are added.
TEST_F(AddressAnalysisTest, SingleItemIdForms) {
    struct Case {
        const char* name;
        int form;
        int title;
        bool added;
    };
    const Case cases[] = {
        {"double quotes", 1, 1, true},    {"single quotes only", 2, 1, true},
        {"hidden input", 3, 2, true},     {"script input", 4, 1, true},
        {"blank first form", 5, 1, true}, {"no id", 0, 1, false},
        {"id but no title", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is cleared so each case's size check counts only its own row.
        shop.list.clear();
        // The form digit ends the id, so form 3 gives 530000000003 and each case asks for a
        // distinct item.
        const std::string id = "53000000000" + std::to_string(c.form);
        const std::string address = shop.single_item(id, c.form, c.title);
        const AnalysisOutcome outcome = analyse(CollectMode::Item, address);
        if (c.added) {
            EXPECT_EQ(outcome, AnalysisOutcome::ItemAdded);
            ASSERT_EQ(shop.list.size(), 1u);
            // An added row takes the page's title, an empty price, the typed address and the id.
            EXPECT_EQ(*shop.list.row(0), (ItemRow{"单品测试宝贝 " + id, "", address, id}));
        } else {
            EXPECT_EQ(outcome, AnalysisOutcome::WrongAddress);
            EXPECT_TRUE(shop.list.empty());
            EXPECT_EQ(shop.log_texts().back(), "  地址输入不正确，未识别到宝贝！");
        }
    }
    // Item mode never sets a page count, so it is still 0 after all seven cases.
    EXPECT_EQ(shop.state.PageCount, 0);
}

// Shop p3 has three pages with one item on each, giving three rows and a log that states the page
// span 1 to 3.
TEST_F(AddressAnalysisTest, ShopMainPath) {
    EXPECT_EQ(analyse(CollectMode::Shop, shop.shop("p3") + "index.htm"),
              AnalysisOutcome::ListingRead);
    EXPECT_EQ(shop.state.SearchHost, shop.host("p3"));
    EXPECT_EQ(shop.list.size(), 3u);
    const auto log = shop.log_texts();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "  正在分析地址……");
    EXPECT_EQ(log[1], "  共搜索到：3 个商品");
    EXPECT_EQ(log[2], "  宝贝页码从第 1 页到第  3  页下载，总页码数是 3 页！");
    EXPECT_EQ(log.back(), "  宝贝下载完成 【共提取了：  3  个宝贝】");
    // The first page is fetched for the counts, then again by the reader.
    const std::vector<std::string> expected = {
        "/search.htm?search=y", "/search.htm?search=y&pageNum=1", "/search.htm?search=y&pageNum=2",
        "/search.htm?search=y&pageNum=3"};
    EXPECT_EQ(listing_paths(), expected);
    // Three pages need no range, so the fake UI is never asked.
    EXPECT_TRUE(shop.ui.page_range_questions().empty());
}

// A cookie set for the shop domain before the analysis must be sent with all four requests: the
// count fetch and the three page reads.
TEST_F(AddressAnalysisTest, LoginCookiesOfTheShopDomainTravel) {
    ASSERT_TRUE(shop.sim.cookies.set("http://shop.localhost/", "tracknick", "buyer"));
    EXPECT_EQ(analyse(CollectMode::Shop, shop.shop("p3")), AnalysisOutcome::ListingRead);
    const auto requests = shop.sim.server.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests)
        EXPECT_NE(r.cookie.find("tracknick=buyer"), std::string::npos) << r.cookie;
}

// Addresses on an item host, or with no host at all, are refused before any request. The others
// fetch only the first page and stop when it is empty, has no page information or counts 0 pages.
TEST_F(AddressAnalysisTest, ShopFailures) {
    struct Case {
        const char* name;
        std::string address;
        const char* last_line;
        bool requested;
    };
    const std::string item_host = shop.sim.endpoints.MarketItemHost;
    const std::string mall_host = shop.sim.endpoints.MallItemHost;
    const Case cases[] = {
        {"item page address", "https://" + item_host + "/item.htm?id=1",
         "  店铺地址输入不正确，未识别到宝贝！", false},
        {"mall item page address", "http://" + mall_host + "/item.htm?id=1",
         "  店铺地址输入不正确，未识别到宝贝！", false},
        {"no host", "请输入店铺地址", "  店铺地址输入不正确，未识别到宝贝！", false},
        {"empty first page", shop.shop("blank"), "  店铺地址输入不正确，未识别到宝贝！", true},
        {"no page information", shop.shop("noinfo"), "  该店铺未识别到宝贝！", true},
        {"page total 0", shop.shop("p0"), "  该店铺未识别到宝贝！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case's requests are counted.
        shop.sim.server.clear_requests();
        const AnalysisOutcome outcome = analyse(CollectMode::Shop, c.address);
        EXPECT_NE(outcome, AnalysisOutcome::ListingRead);
        EXPECT_EQ(shop.log_texts().back(), c.last_line);
        EXPECT_EQ(shop.sim.server.requests().size(), c.requested ? 1u : 0u);
        EXPECT_TRUE(shop.list.empty());
    }
}

// The address picks the search kind. An scid on search.htm gives kind 1; a catId, or a category-N
// page, gives kind 2 with N as the base (category-303-4.htm gives 303). Other forms give kind 3.
// Kinds 1 and 2 rebuild the request from the base with grid view and hot-sell order; kind 3 pages
// the typed address itself by appending pageNum.
TEST_F(AddressAnalysisTest, CategoryKinds) {
    struct Case {
        const char* name;
        std::string address;
        int kind;
        const char* base;  // "" for kind 3: checked through the requests
        std::size_t rows;
        const char* first_request;
    };
    const std::string home = shop.shop("cat");
    const Case cases[] = {
        {"scid", home + "search.htm?search=y&scid=101&orderType=hotsell", 1, "101", 6,
         "/search.htm?&search=y&scid=101&viewType=grid&orderType=_hotsell&pageNum=1"},
        {"catId", home + "search.htm?search=y&catId=202&x=1", 2, "202", 2,
         "/search.htm?&search=y&catId=202&viewType=grid&orderType=_hotsell&pageNum=1"},
        {"category page", home + "category-303-4.htm", 2, "303", 4,
         "/search.htm?&search=y&catId=303&viewType=grid&orderType=_hotsell&pageNum=1"},
        {"category page with scid", home + "category-404.htm?search=y&scid=404#bd", 3, "", 4,
         "/category-404.htm?search=y&scid=404&pageNum=1"},
        {"searcy_type", home + "search.htm?searcy_type=item&catId=505", 3, "", 2,
         "/search.htm?searcy_type=item&catId=505&pageNum=1"},
        {"categoryp", home + "categoryp-606.htm?search=y", 3, "", 2,
         "/categoryp-606.htm?search=y&pageNum=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shop.list.clear();
        shop.sim.server.clear_requests();
        EXPECT_EQ(analyse(CollectMode::List, c.address), AnalysisOutcome::ListingRead);
        EXPECT_EQ(shop.state.SearchKind, c.kind);
        // Kind 3 keeps no checked base; its first request shows what it uses instead.
        if (c.kind != 3) {
            EXPECT_EQ(shop.state.SearchBase, c.base);
        }
        EXPECT_EQ(shop.list.size(), c.rows);
        const auto paths = listing_paths();
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.front(), c.first_request);
        // The last request's final character must equal PageCount, so the last page read is the
        // counted one; this holds only while the count has one digit.
        EXPECT_EQ(paths.back().substr(paths.back().size() - 1),
                  std::to_string(shop.state.PageCount));
    }
}

// An scid directly after the question mark is not taken as a category. No category, an empty first
// page and an unknown catId also leave the list empty.
TEST_F(AddressAnalysisTest, CategoryFailures) {
    struct Case {
        const char* name;
        std::string address;
        const char* last_line;
    };
    const std::string home = shop.shop("cat");
    const Case cases[] = {
        {"scid after a question mark", home + "search.htm?scid=101&x=1",
         "  分类地址输入不正确，未识别到宝贝！"},
        {"no category", home + "index.htm", "  分类地址输入不正确，未识别到宝贝！"},
        {"empty first page", shop.shop("blank") + "search.htm?a=1&scid=1&b",
         "  分类地址输入不正确，未识别到宝贝！"},
        {"unknown category", home + "search.htm?a=1&catId=999&b", "  该分类未识别到宝贝！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analyse(CollectMode::List, c.address);
        const auto log = shop.log_texts();
        EXPECT_EQ(log.back(), c.last_line);
        EXPECT_TRUE(shop.list.empty());
    }
    // The log is never cleared between cases, so its first line is from the first case's start.
    EXPECT_EQ(shop.log_texts().front(), "  正在分析地址……");
}

// Thirty-five pages is the most read without asking, one item per page.
TEST_F(AddressAnalysisTest, ThirtyFivePagesAreReadWithoutTheQuestion) {
    EXPECT_EQ(analyse(CollectMode::Shop, shop.shop("p35")), AnalysisOutcome::ListingRead);
    EXPECT_TRUE(shop.ui.page_range_questions().empty());
    EXPECT_EQ(shop.list.size(), 35u);
}

// At 36 pages the range question is put once. The answer 2 to 4 sets PageCount and PageNext to 4
// and reads three pages, so the rows are the items of pages 2 to 4 in order.
TEST_F(AddressAnalysisTest, ThirtySixPagesAskForARange) {
    shop.ui.answer_page_range(PageRange{2, 4});
    EXPECT_EQ(analyse(CollectMode::Shop, shop.shop("p36")), AnalysisOutcome::ListingRead);
    EXPECT_EQ(shop.ui.page_range_questions(), std::vector<int>{36});
    EXPECT_EQ(shop.state.PageCount, 4);
    EXPECT_EQ(shop.state.PageNext, 4);
    ASSERT_EQ(shop.list.size(), 3u);
    EXPECT_EQ(shop.list.row(0)->id, "620000036002");
    EXPECT_EQ(shop.list.row(2)->id, "620000036004");
}

// With no answer, or an answer that is refused, only the counting request is made, nothing is
// listed, and the log ends with the page-span line.
TEST_F(AddressAnalysisTest, NoAcceptableRangeReadsNothing) {
    struct Case {
        const char* name;
        std::optional<PageRange> answer;
    };
    const Case cases[] = {
        {"no answer", std::nullopt},
        {"refused answer", PageRange{50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shop.sim.server.clear_requests();
        shop.ui.answer_page_range(c.answer);
        EXPECT_EQ(analyse(CollectMode::Shop, shop.shop("p50")), AnalysisOutcome::NoPageRange);
        EXPECT_EQ(shop.sim.server.requests().size(), 1u);
        EXPECT_TRUE(shop.list.empty());
        EXPECT_EQ(shop.log_texts().back(),
                  "  宝贝页码从第 1 页到第  50  页下载，总页码数是 50 页！");
    }
}

// A range given to the call is used instead of asking, even for 36 pages. A start page of 3 on a
// three-page listing and a 37-page span are both rejected with one message and no rows.
TEST_F(AddressAnalysisTest, AChosenRangeAppliesToEveryListing) {
    struct Case {
        const char* name;
        const char* shop;
        PageRange pages;
        AnalysisOutcome outcome;
        std::vector<std::string> ids;
        const char* message;
    };
    const Case cases[] = {
        {"a short listing reads only those pages",
         "p3",
         {2, 3},
         AnalysisOutcome::ListingRead,
         {"620000003002", "620000003003"},
         nullptr},
        {"a long listing is not asked about",
         "p36",
         {2, 3},
         AnalysisOutcome::ListingRead,
         {"620000036002", "620000036003"},
         nullptr},
        {"a page outside the listing",
         "p3",
         {3, 3},
         AnalysisOutcome::NoPageRange,
         {},
         "起始页或结束页输入有误！请修改！"},
        {"too wide an interval",
         "p50",
         {1, 37},
         AnalysisOutcome::NoPageRange,
         {},
         "超始页大于结束页或间隔大于35页！请修改！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulator per case keeps earlier cases' messages, questions and rows out of the
        // counts.
        test::ShopSim fresh;
        ASSERT_TRUE(fresh.started());
        EXPECT_EQ(AnalyseAddress(fresh.context(), CollectMode::Shop, fresh.shop(c.shop), c.pages),
                  c.outcome);
        EXPECT_TRUE(fresh.ui.page_range_questions().empty());
        std::vector<std::string> ids;
        for (const ItemRow& r : fresh.list.rows())
            ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids);
        const auto messages = fresh.ui.messages();
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0].title, "待列出宝贝数量太多！");
            EXPECT_EQ(messages[0].text, c.message);
        }
    }
}

// Every other way of naming an item must give the same row as the item's own address. Short links
// add their own request before the item page, and a link to another short link adds both; the
// shared text keeps only its link; the mobile page and the bare id go straight to the item page.
TEST_F(AddressAnalysisTest, OtherLinkFormsGiveTheRowOfTheItemAddress) {
    struct Case {
        const char* name;
        std::string typed;
        const char* id;
        std::vector<std::string> paths;  // the requests, in order
    };
    const std::string links = "http://" + shop.sim.endpoints.ShortLinkHost;
    const Case cases[] = {
        {"short link answered by a page",
         links + "/h.SimPage1",
         "530000000701",
         {"/h.SimPage1", "/item.htm"}},
        {"short link answered by a redirect",
         links + "/h.SimMoved2",
         "530000000702",
         {"/h.SimMoved2", "/item.htm"}},
        {"short link to a mall mobile page",
         links + "/h.SimMall3",
         "530000000703",
         {"/h.SimMall3", "/item.htm"}},
        {"short link to a short link",
         links + "/h.SimHop4",
         "530000000701",
         {"/h.SimHop4", "/h.SimPage1", "/item.htm"}},
        {"shared text",
         "【淘宝】" + links + "/h.SimPage1?tk=Zx9 CZ0001 「宝贝标题」\n点击链接直接打开",
         "530000000701",
         {"/h.SimPage1", "/item.htm"}},
        {"mobile item page",
         "https://h5.m.taobao.com/awp/core/detail.htm?id=530000000704&spm=a",
         "530000000704",
         {"/item.htm"}},
        {"bare id", " 530000000705 ", "530000000705", {"/item.htm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row the list's own address of the item gives, typed in.
        shop.list.clear();
        // The item's own address, typed in, gives the reference row.
        ASSERT_EQ(analyse(CollectMode::Item, shop.item_address(c.id)), AnalysisOutcome::ItemAdded);
        const ItemRow by_address = *shop.list.row(0);
        EXPECT_EQ(by_address, (ItemRow{std::string("单品测试宝贝 ") + c.id, "",
                                       shop.item_address(c.id), c.id}));

        shop.list.clear();
        // Requests are cleared so that only the typed form's requests are compared.
        shop.sim.server.clear_requests();
        EXPECT_EQ(analyse(CollectMode::Item, c.typed), AnalysisOutcome::ItemAdded);
        ASSERT_EQ(shop.list.size(), 1u);
        EXPECT_EQ(*shop.list.row(0), by_address);
        std::vector<std::string> paths;
        for (const auto& r : shop.sim.server.requests())
            paths.push_back(r.path);
        EXPECT_EQ(paths, c.paths);
    }
}

// Today's item pages carry the item as one data object (UTF-8): the row's title and price come
// from it, by every link form. The values are the simulator catalogue's, by hand.
TEST_F(AddressAnalysisTest, TodaysItemPagesGiveTitleAndPriceFromTheirData) {
    struct Case {
        const char* id;
        const char* title;
        const char* price;
    };
    // The 586000000001 case must give the live price 146.
    const Case cases[] = {
        {"985000000001", "2025秋冬新款 长毛皮毛一体拖鞋 \"居家\"保暖", "1490"},
        {"985000000002", "1h可退 【美国直邮】ugg 女士 时尚休闲鞋", "1578"},
        {"985000000003", "奢店 2025 新款 幻彩短款两折钱包", "6810"},
        // The 2019 mobile page: the live price, never the mock's list price (292).
        {"586000000001", "法式复古红色针织连衣裙 秋冬新款", "146"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ItemRow expected{c.title, c.price, shop.item_address(c.id), c.id};
        // Each item is typed three ways: its own address, the bare id with spaces around it, and
        // the mobile detail page.
        for (const std::string& typed :
             {shop.item_address(c.id), std::string(" ") + c.id + " ",
              "https://h5.m.taobao.com/awp/core/detail.htm?id=" + std::string(c.id)}) {
            shop.list.clear();
            EXPECT_EQ(analyse(CollectMode::Item, typed), AnalysisOutcome::ItemAdded) << typed;
            ASSERT_EQ(shop.list.size(), 1u);
            EXPECT_EQ(*shop.list.row(0), expected);
        }
    }
}

// Today's page shell carries no data: the row comes from the data gateway's detail answer, as
// the browser fills the page. The values are the simulator catalogue's, by hand (26800 fen).
TEST_F(AddressAnalysisTest, TodaysPageShellsTakeTheirRowFromTheGateway) {
    // The gateway routes are added for this test alone.
    marketsim::add_gateway_routes(shop.sim.server);
    const std::string id = "985000000004";
    const ItemRow expected{"2025冬季新款 羊绒围巾 纯色加厚保暖", "268", shop.item_address(id), id};
    // The first call meets no token and is asked again with the one it set; the second has it.
    const std::pair<std::string, int> cases[] = {{shop.item_address(id), 2}, {" " + id + " ", 1}};
    for (const auto& [typed, calls] : cases) {
        SCOPED_TRACE(typed);
        shop.list.clear();
        shop.sim.server.clear_requests();
        EXPECT_EQ(analyse(CollectMode::Item, typed), AnalysisOutcome::ItemAdded);
        ASSERT_EQ(shop.list.size(), 1u);
        EXPECT_EQ(*shop.list.row(0), expected);
        int gateway_calls = 0;
        for (const auto& r : shop.sim.server.requests())
            gateway_calls += r.path.starts_with("/h5/mtop.taobao.pcdetail.data.get/1.0/");
        // Counts only requests to the detail path; the bare id follows the address within the same
        // simulator, so its one call already carries the token.
        EXPECT_EQ(gateway_calls, calls);
    }
}

// Both links make only the short-link request; nothing is fetched after it, and the log ends with
// the wrong-address line.
TEST_F(AddressAnalysisTest, ShortLinksLeadingNowhereAreWrongAddresses) {
    const std::string links = "http://" + shop.sim.endpoints.ShortLinkHost;
    // A page naming an address off the marketplace, and a link the service does not know.
    for (const char* path : {"/h.SimAway5", "/h.Unknown"}) {
        SCOPED_TRACE(path);
        shop.sim.server.clear_requests();
        EXPECT_EQ(analyse(CollectMode::Item, links + path), AnalysisOutcome::WrongAddress);
        EXPECT_TRUE(shop.list.empty());
        EXPECT_EQ(shop.log_texts().back(), "  地址输入不正确，未识别到宝贝！");
        const auto requests = shop.sim.server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, path);
    }
}

// The same item added twice gives two rows while skip_listed_ids is off.
TEST_F(AddressAnalysisTest, ListedIdsAreSkippedOnlyWhenAsked) {
    const std::string item = shop.item_address("530000000801");
    // Off: the same item twice, as before.
    EXPECT_EQ(analyse(CollectMode::Item, item), AnalysisOutcome::ItemAdded);
    EXPECT_EQ(analyse(CollectMode::Item, item), AnalysisOutcome::ItemAdded);
    EXPECT_EQ(shop.list.size(), 2u);
    shop.list.clear();

    // A copy of the context with skipping on; the fixture's own context keeps its default.
    ListingContext skipping = shop.context();
    skipping.skip_listed_ids = true;
    EXPECT_EQ(AnalyseAddress(skipping, CollectMode::Shop, shop.shop("p3")),
              AnalysisOutcome::ListingRead);
    ASSERT_EQ(shop.list.size(), 3u);
    EXPECT_NE(shop.log_texts().back().find("宝贝下载完成"), std::string::npos);

    // The whole shop again, then one of its items by its bare id: nothing new.
    EXPECT_EQ(AnalyseAddress(skipping, CollectMode::Shop, shop.shop("p3")),
              AnalysisOutcome::ListingRead);
    // All three shop items are already listed, so a second pass adds none and logs the count
    // skipped by this call.
    EXPECT_EQ(shop.log_texts().back(), "  已跳过 3 个列表中已有的重复宝贝！");
    const std::string listed_id = shop.list.row(1)->id;
    // A listed item's bare id returns AlreadyListed, and the skip count is 1, not 4: it starts
    // afresh with each call.
    EXPECT_EQ(AnalyseAddress(skipping, CollectMode::Item, listed_id),
              AnalysisOutcome::AlreadyListed);
    EXPECT_EQ(shop.log_texts().back(), "  已跳过 1 个列表中已有的重复宝贝！");
    EXPECT_EQ(shop.list.size(), 3u);

    // A new item still comes in, and the count starts afresh with each add.
    const std::size_t lines = shop.log_texts().size();
    EXPECT_EQ(AnalyseAddress(skipping, CollectMode::Item, item), AnalysisOutcome::ItemAdded);
    EXPECT_EQ(shop.list.size(), 4u);
    // Adding a new item writes no log line, so the log length is unchanged.
    EXPECT_EQ(shop.log_texts().size(), lines);
}

}  // namespace
}  // namespace tovrel::itemlist
