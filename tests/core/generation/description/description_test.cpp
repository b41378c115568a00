/*
 * Tests the description step in two layers: text helpers run on literal pages and replies, and
 * AcquireDescription run against a simulated web server. The helpers pull subtitles, description
 * addresses and description bodies out of item pages and scripts. They double quotes, rewrite
 * picture addresses to plain http, and decode service replies by their charset. The fixture builds
 * an ItemContext from a simulated item page whose media point at the simulator's own host, and
 * runs the step with a fixed job. The tests then check the record's subtitle, description and
 * wireless description, and the log lines the job's worker and row numbers produce.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/description/description.h"
#include "core/generation/description/description_texts.h"
#include "core/generation/item/reply_text.h"
#include "core/text/codepage.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_media.h"
#include "marketsim/item_pages.h"
#include "support/log_lines.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

// Table-driven: each helper runs while the array is built, and one EXPECT_EQ compares them all.
// The first case shows the mall subtitle rule: "\t 满199减20\t包邮 " is trimmed to "满199减20\t包邮", then
// the inner tab is dropped, giving "满199减20包邮". A second paragraph, or a later one with a class,
// is never taken.
TEST(DescriptionTexts, SubtitlesAndAddresses) {
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    // The case without descUrl expects "http:", so the scheme prefix comes back even when no
    // address is found. A caller can't test for an empty string to learn that the page named no
    // description.
    const Case cases[] = {
        {"mall subtitle: the first paragraph, trimmed, tabs gone",
         mall_subtitle("<div><P>\t 满199减20\t包邮 </p><p>第二段</p>"), "满199减20包邮"},
        {"mall subtitle: a first paragraph that is not the selling point",
         mall_subtitle("<p>店铺公告</p><p class=\"x\">卖点</p>"), "店铺公告"},
        {"ordinary subtitle", ordinary_subtitle("<p class=\"tb-subtitle\"> 新品 包邮 </p>"),
         "新品 包邮"},
        {"ordinary subtitle missing", ordinary_subtitle("<p>nothing</p>"), ""},
        {"mall description address",
         mall_description_address("{\"descUrl\":\" //dsc.example/i3/1/desc.htm \",\"x\":1}"),
         "http://dsc.example/i3/1/desc.htm"},
        {"mall page without descUrl", mall_description_address("<html></html>"), "http:"},
        {"mall script", mall_description("var desc='<p>详情</p>';\r\n"), "<p>详情</p>"},
        {"mobile description",
         ordinary_description("var d = {\r\n tfsContent : '<p>a</p>\r\n<p>b</p>',\r\n x : 1}"),
         "<p>a</p>\r\n<p>b</p>"},
        {"mobile description address", mobile_description_address("m.example:81", "42"),
         "http://m.example:81/cache/wdesc/5.0?id=42"},
        {"wireless description address", wireless_description_address("m.example", "42"),
         "http://m.example/cache/mdesc/5.0?id=42"},
        {"quotes doubled", double_quotes("<p class=\"a\">\"</p>"), "<p class=\"\"a\"\">\"\"</p>"},
    };
    for (const Case& c : cases) {
        // All cases share one assertion, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(DescriptionTexts, WirelessDescriptionAndAddressCleanUp) {
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {"two sized fragments run together",
         wireless_description(
             R"({"pages":["<img size=1x1>//a/1.jpg</img>","<img size=1x1>//a/2.jpg</img>"]})"),
         "<wapDesc><img>http://a/1.jpg</img><img>http://a/2.jpg</img></wapDesc>"},
        {"the size test respects case, the pattern does not",
         wireless_description(R"({"pages":["<IMG SIZE=1x1>//a/1.jpg</img>"]})"),
         "<wapDesc><IMG SIZE=1x1>//a/1.jpg</img></wapDesc>"},
        {"escaped quotes read, then doubled; they never pass for a separator",
         wireless_description(R"({"pages":["<txt>\"x\",\"</txt>","<txt>y</txt>"]})"),
         "<wapDesc><txt>\"\"x\"\",\"\"</txt><txt>y</txt></wapDesc>"},
        {"escaped text and slashes read",
         wireless_description(
             R"({"pages":["<img size=1x1>\/\/a\/1.jpg<\/img>","<txt>\u8BE6\u60C5</txt>"]})"),
         "<wapDesc><img>http://a/1.jpg</img><txt>详情</txt></wapDesc>"},
        {"no pages", wireless_description("{}"), "<wapDesc></wapDesc>"},
        {"webp and protocol-relative image",
         clean_description_addresses(double_quotes("<img src=\"//a/x.jpg_.webp\">")),
         "<img src=\"\"http://a/x.jpg\"\">"},
        {"https, backslashes, case respected",
         clean_description_addresses("<a href=\"\"https://b/\\\"\">HTTPS://c</a>"),
         "<a href=\"\"http://b/\"\">HTTPS://c</a>"},
        {"wireless clean-up",
         clean_wireless_addresses(
             "<wapDesc><img>//a/1.jpg</img><img>https://b/2.jpg</img></wapDesc>"),
         "<wapDesc><img>http://a/1.jpg</img><img>http://b/2.jpg</img></wapDesc>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

// service_reply_text decodes as GBK unless the Content-Type names utf-8. The headers may hold
// several hops separated by a blank line, and only the last hop's type counts. In the fifth case,
// utf-8 sits in the first hop but the last says text/plain, so the GBK bytes are decoded as GBK.
TEST(DescriptionTexts, ServiceRepliesAreGbkUnlessTheyNameUtf8) {
    // GBK bytes of the word, so every GBK case must come back as the same UTF-8 text.
    const std::string gbk = text::Utf8ToGbk("详情");
    struct Case {
        const char* name;
        std::string bytes, headers, expected;
    };
    // "no headers" shows that an empty header block also means GBK. The NUL case shows that a zero
    // byte is turned into a space, not kept or dropped.
    const Case cases[] = {
        {"no charset: GBK", gbk, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", "详情"},
        {"no headers: GBK", gbk, "", "详情"},
        {"charset gbk", gbk, "content-type: text/html; charset=GBK\r\n", "详情"},
        {"charset utf-8", "详情", "Content-Type: application/json;charset=\"UTF-8\"\r\n", "详情"},
        {"the last hop's type counts", gbk,
         "Content-Type: text/html; charset=utf-8\r\n\r\nHTTP/1.1 200 OK\r\n"
         "Content-Type: text/plain\r\n",
         "详情"},
        {"NUL bytes become spaces", std::string("a\0b", 3), "", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(service_reply_text(c.bytes, c.headers), c.expected);
    }
}

// The description step against the simulator's description services.
class DescriptionSimTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before any route is added when the simulator failed to start.
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_description_routes(sim.server);
        // Loopback plus the simulator's HTTP port. Both picture() and the item media use it, so
        // expected addresses match what the step fetched.
        host = "127.0.0.1:" + std::to_string(sim.server.http_port());
    }

    // Builds the context the step expects from an earlier page step: the mall flag from the
    // catalogue, and the page from item_page_utf8 with port 0 and media addresses on this host.
    ItemContext page_of(const std::string& id) {
        const marketsim::SimItem* item = marketsim::find_sim_item(id);
        EXPECT_NE(item, nullptr);
        ItemContext context;
        context.mall = item->mall;
        context.page = marketsim::with_item_media(marketsim::item_page_utf8(*item, 0), *item, host);
        return context;
    }

    // Works on a copy, so the caller's context is untouched, and only the record is returned.
    // Worker 2, row 3 of 7 are the numbers that appear in the log lines the tests expect.
    ItemRecord acquire(const std::string& id, const ItemContext& item) {
        ItemContext work = item;
        work.result.record.num_id = id;
        const ItemJob job{.num_id = id,
                          .worker = 2,
                          .row = 3,
                          .total = 7,
                          .control = control,
                          .web = sim.context(),
                          .log = ActivityLog(sim.ui),
                          .options = options};
        AcquireDescription(job, work);
        return work.result.record;
    }

    // The simulator serves description pictures at /pics/good/<id>-<name>. Expected picture
    // addresses are built the same way.
    std::string picture(const std::string& id, const std::string& name) const {
        return "http://" + host + "/pics/good/" + id + "-" + name;
    }

    test::WebSim sim;
    RunControl control;
    const OptionsSnapshot options;
    std::string host;
};

TEST_F(DescriptionSimTest, OrdinaryItem) {
    const std::string id = "520000000001";
    const ItemRecord record = acquire(id, page_of(id));
    EXPECT_EQ(record.subtitle, "新品上市 满99包邮");
    const std::string& d = record.description;
    EXPECT_NE(d.find("<img align=\"\"absmiddle\"\" src=\"\"" + picture(id, "d1.jpg") + "\"\">"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("<img src=\"\"" + picture(id, "d2.png") + "\"\" style="), std::string::npos)
        << d;
    EXPECT_NE(d.find("background=\"\"" + picture(id, "bg.gif") + "\"\""), std::string::npos) << d;
    EXPECT_NE(d.find("商品详情 " + id), std::string::npos) << d;
    EXPECT_EQ(d.find("https://"), std::string::npos);
    EXPECT_EQ(record.wireless_desc, "<wapDesc><img>" + picture(id, "w1.jpg") +
                                        "</img><txt>手机端详情 " + id + "</txt><img>" +
                                        picture(id, "w2.png") + "</img></wapDesc>");
    EXPECT_EQ(test::log_texts(sim.ui),
              (std::vector<std::string>{"线程：2  开始获取 第：3/7  个宝贝   描述信息！",
                                        "线程：2  成功获取 第：3/7  个宝贝   描述信息！"}));
}

// A mall item's description comes from its description script, not the page. The request list
// proves that /i3/<id>/desc.htm was asked.
TEST_F(DescriptionSimTest, MallItemThroughItsDescriptionScript) {
    const std::string id = "530000000001";
    const ItemRecord record = acquire(id, page_of(id));
    EXPECT_EQ(record.subtitle, "天猫正品保障 七天无理由退换");
    EXPECT_EQ(record.description, "<p><img src=\"\"" + picture(id, "m1.jpg") +
                                      "\"\" /><img src=\"\"" + picture(id, "m2.gif") +
                                      "\"\" /></p>\r\n<p>天猫商品详情 " + id + "</p>");
    EXPECT_NE(record.wireless_desc.find("<img>" + picture(id, "w1.jpg") + "</img>"),
              std::string::npos);
    bool script_asked = false;
    for (const auto& request : sim.server.requests())
        script_asked |= request.path == "/i3/" + id + "/desc.htm";
    EXPECT_TRUE(script_asked);
}

// Contexts are built by hand: page text and the mall flag. One id is unknown to the simulator, and
// the mall page has no descUrl. Both leave an empty description and an empty <wapDesc>, and the
// step still logs success. The mall subtitle still comes from the first paragraph, trimmed to
// "卖点", while the ordinary page has no tb-subtitle paragraph and gets "".
TEST_F(DescriptionSimTest, MissingDescriptionsLeaveEmptyFieldsAndTheLogLines) {
    struct Case {
        const char* name;
        std::string id;
        ItemContext item;
    };
    const Case cases[] = {
        {"unknown ordinary item", "599999999999", {"<html><p>x</p></html>", false, ""}},
        {"mall page without descUrl", "599999999998", {"<html><p> 卖点 </p></html>", true, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemRecord record = acquire(c.id, c.item);
        EXPECT_EQ(record.description, "");
        EXPECT_EQ(record.wireless_desc, "<wapDesc></wapDesc>");
        EXPECT_EQ(record.subtitle, c.item.mall ? "卖点" : "");
        EXPECT_TRUE(sim.ui.logged("线程：2  成功获取 第：3/7  个宝贝   描述信息！"));
    }
}

}  // namespace
}  // namespace tovrel::generation
