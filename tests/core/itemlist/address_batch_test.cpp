/*
 * Tests the paste path of the item list. The AddressBatchLog templates must take the arguments
 * they declare; split_pasted_addresses cuts pasted text into ordered pieces, each marked as naming
 * an item or not; address_file_text decodes file bytes as UTF-8 when valid and as GBK otherwise;
 * AddItemAddresses sends each item piece through the single-address analysis, writes a no-item
 * line for each piece that names none and ends with one summary line. A paste of one piece must
 * match AnalyseAddress in item mode in outcome, log, rows and requests.
 */
#include "core/itemlist/address_batch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/itemlist/address_batch_log.h"
#include "core/log_template.h"
#include "core/text/codepage.h"
#include "core/web/cancel_token.h"
#include "support/shop_sim.h"

namespace tovrel::itemlist {
namespace {

// Formats the expected summary line with the same template the batch writes; the arguments are
// added, skipped, unrecognised.
std::string summary(std::size_t added, std::size_t skipped, std::size_t unrecognised) {
    return log_text(AddressBatchLog::Summary, {added, skipped, unrecognised});
}

std::string no_item(const std::string& text) {
    return log_text(AddressBatchLog::NoItem, {text});
}

// Each log template's placeholders must match its declared argument count, or formatting the lines
// in the tests below would not match.
TEST(AddressBatchLogTest, EveryTemplateTakesItsArguments) {
    for (const auto& row : kAddressBatchLog) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_TRUE(placeholders_match(row.text, row.takes));
    }
}

// Links are cut out of the chat text around them, and text sharing a line with a link is dropped.
// A line with no link becomes a non-item piece, trimmed. A link keeps its query up to the first
// space, and blank input gives no pieces.
TEST(SplitPastedAddressesTest, PiecesInOrder) {
    struct Case {
        const char* name;
        std::string pasted;
        std::vector<AddressPiece> pieces;
    };
    const std::string a = "https://item.taobao.com/item.htm?id=520000000001";
    const std::string b = "https://m.tb.cn/h.AbCd123";
    const std::string c = "http://detail.m.tmall.com/item.htm?id=520000000003";
    const Case cases[] = {
        {"one link", a, {{a, true}}},
        {"several links, CR LF and blank lines",
         a + "\r\n\r\n" + b + "\n\n" + c + "\r",
         {{a, true}, {b, true}, {c, true}}},
        {"links with chat text between",
         "看看这个" + a + "，还有\n  好的，马上  \n【淘宝】" + b + "?tk=Zx9 CZ0001 「宝贝标题」",
         {{a, true}, {"好的，马上", false}, {b + "?tk=Zx9", true}}},
        {"shared text with two links",
         "两个宝贝 " + a + " 和 " + c + " 点击链接直接打开",
         {{a, true}, {c, true}}},
        {"bare ids, duplicates kept",
         " 520000000001 \n520000000001\n",
         {{"520000000001", true}, {"520000000001", true}}},
        {"a line with no item",
         "店铺宝贝\n520000000002\n520 元",
         {{"店铺宝贝", false}, {"520000000002", true}, {"520 元", false}}},
        {"nothing but blanks", " \r\n\t\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_pasted_addresses(c.pasted, web::Endpoints{}), c.pieces);
    }
}

// A byte order mark is stripped, and GBK bytes come back as the same UTF-8 text; empty bytes give
// empty text.
TEST(AddressFileTextTest, Utf8WhenValidElseGbk) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::string lines = "【淘宝】https://m.tb.cn/h.AbCd123 「宝贝」\r\n520000000001\r\n";
    const Case cases[] = {
        {"UTF-8", lines, lines},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + lines, lines},
        {"GBK", text::Utf8ToGbk(lines), lines},
        {"ASCII", "520000000001\n", "520000000001\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(address_file_text(c.bytes), c.text);
    }
}

class AddItemAddressesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shop.started()); }

    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const ItemRow& row : shop.list.rows())
            out.push_back(row.id);
        return out;
    }
    // The log lines written since the given number of lines, time stamps cut off.
    std::vector<std::string> log_since(std::size_t lines) const {
        const auto all = shop.log_texts();
        // The cast turns the unsigned count into an iterator offset.
        return {all.begin() + static_cast<std::ptrdiff_t>(lines), all.end()};
    }
    std::string short_link(const char* code) const {
        return "http://" + shop.sim.endpoints.ShortLinkHost + "/h." + code;
    }

    test::ShopSim shop;
};

// Each case pastes several pieces and expects the ids in paste order and, after any no-item lines,
// one summary.
TEST_F(AddItemAddressesTest, SeveralItemsAreAddedInOrderWithOneSummary) {
    struct Case {
        const char* name;
        bool skip_listed;
        std::string pasted;
        std::vector<std::string> ids;
        std::vector<std::string> log;
    };
    // Title 0 gives a page that names an id but yields no row, so it counts as unrecognised.
    const std::string wrong = shop.single_item("530000000909", 1, 0);  // an id but no title
    const Case cases[] = {
        {"several links",
         false,
         shop.item_address("530000000901") + "\n" +
             "https://h5.m.taobao.com/awp/core/detail.htm?id=530000000902\n" +
             short_link("SimPage1"),
         {"530000000901", "530000000902", "530000000701"},
         {summary(3, 0, 0)}},
        {"links with chat text between",
         false,
         "看看这个 " + shop.item_address("530000000903") + " 还有这个\r\n好的\r\n\r\n【淘宝】" +
             short_link("SimMoved2") + "?tk=Zx9 「宝贝标题」 点击链接直接打开",
         {"530000000903", "530000000702"},
         {no_item("好的"), summary(2, 0, 1)}},
        {"duplicate ids kept",
         false,
         "530000000904\n530000000904",
         {"530000000904", "530000000904"},
         {summary(2, 0, 0)}},
        {"duplicate ids skipped",
         true,
         "530000000905\n" + shop.item_address("530000000905") + "\n530000000906",
         {"530000000905", "530000000906"},
         {summary(2, 1, 0)}},
        {"lines and links that give no item",
         false,
         "530000000907\n没有地址的一行\n" + wrong,
         {"530000000907"},
         {no_item("没有地址的一行"), no_item(wrong), summary(1, 0, 2)}},
        {"two links in one shared text",
         false,
         "【淘宝】" + short_link("SimPage1") + " 和 " + shop.item_address("530000000908") + " 看看",
         {"530000000701", "530000000908"},
         {summary(2, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shop.list.clear();
        // A leftover count of 7 must be replaced by this paste's own skip count.
        shop.state.skipped_duplicates = 7;  // a count left from before starts afresh
        ListingContext ctx = shop.context();
        ctx.skip_listed_ids = c.skip_listed;
        const std::size_t lines = shop.log_texts().size();
        const PasteResult result = AddItemAddresses(ctx, c.pasted);
        EXPECT_TRUE(result.several);
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(log_since(lines), c.log);
        EXPECT_EQ(result.added, c.ids.size());
        // The result's skip count is also left in the listing state.
        EXPECT_EQ(shop.state.skipped_duplicates, result.skipped);
        EXPECT_EQ(result.outcome, AnalysisOutcome::ItemAdded);
    }
    // Every row is the one its item's own address gives.
    EXPECT_EQ(*shop.list.row(1), (ItemRow{"单品测试宝贝 530000000908", "",
                                          shop.item_address("530000000908"), "530000000908"}));
}

// Each text holds at most one item piece, so the paste must give exactly what the one-address
// analysis gives.
TEST_F(AddItemAddressesTest, OneAddressDoesWhatItAlwaysDid) {
    struct Case {
        const char* name;
        bool skip_listed;
        std::string pasted;
    };
    const Case cases[] = {
        {"an item page", false, shop.single_item("530000000921", 1, 1)},
        {"a page without title", false, shop.single_item("530000000922", 1, 0)},
        {"shared text over two lines", false,
         "【淘宝】" + short_link("SimPage1") + "?tk=Zx9 「宝贝标题」\n点击链接直接打开"},
        {"a link and a chat line", false, "看看这个\n" + shop.item_address("530000000923")},
        {"a listed id, skipped", true, "530000000924"},
        {"blank", false, " \n "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text through the one-address analysis, then through the paste.
        std::vector<std::vector<std::string>> logs;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::vector<std::string>> paths;
        std::vector<AnalysisOutcome> outcomes;
        for (const bool as_paste : {false, true}) {
            shop.list.clear();
            // The list starts with 530000000924 in both runs, so the skip case has a listed id to
            // skip.
            shop.list.add({"已有", "", shop.item_address("530000000924"), "530000000924"});
            shop.sim.server.clear_requests();
            ListingContext ctx = shop.context();
            ctx.skip_listed_ids = c.skip_listed;
            const std::size_t lines = shop.log_texts().size();
            if (as_paste) {
                const PasteResult result = AddItemAddresses(ctx, c.pasted);
                EXPECT_FALSE(result.several);
                outcomes.push_back(result.outcome);
            } else {
                outcomes.push_back(AnalyseAddress(ctx, CollectMode::Item, c.pasted));
            }
            logs.push_back(log_since(lines));
            rows.push_back(ids());
            std::vector<std::string> requested;
            for (const auto& request : shop.sim.server.requests())
                requested.push_back(request.target);
            paths.push_back(requested);
        }
        EXPECT_EQ(outcomes[1], outcomes[0]);
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(rows[1], rows[0]);
        EXPECT_EQ(paths[1], paths[0]);
    }
}

// With the token already cancelled the batch still counts as several pieces, but it makes no
// request, adds no row and writes no no-item line; only a zero summary is logged.
TEST_F(AddItemAddressesTest, ACancelledBatchAsksNothingMore) {
    web::CancelToken cancel;
    cancel.cancel();
    ListingContext ctx = shop.context();
    ctx.web.cancel = &cancel;
    const std::size_t lines = shop.log_texts().size();
    const PasteResult result = AddItemAddresses(ctx, "530000000931\n没有地址\n530000000932");
    EXPECT_TRUE(result.several);
    EXPECT_TRUE(shop.list.empty());
    EXPECT_TRUE(shop.sim.server.requests().empty());
    EXPECT_EQ(log_since(lines), std::vector<std::string>{summary(0, 0, 0)});
}

}  // namespace
}  // namespace tovrel::itemlist
