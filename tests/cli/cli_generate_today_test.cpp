/*
 * Runs the command line end to end against the market simulator. Four items are added one at a
 * time with add --mode item into a list file, and generate then copies them into a package CSV and
 * a picture folder. TodaysMarketplace owns the simulator and a temporary home: it registers routes
 * both before and after start, then writes the endpoints and a GBK options file. Its run prefixes
 * --home and joins both output streams into one log. The test checks the list rows, then the CSV
 * columns found by name, the per-row notices in the log, and that the folder holds exactly as many
 * files as the rows name pictures.
 */
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/category_routes.h"
#include "marketsim/description_routes.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "marketsim/shop_routes.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

// A whole command-line run over the simulator's items of today's form: each is added by its
// address (单品) and copied, and every row holds what the item's data holds. The expected
// values are the simulator catalogue's, by hand.
namespace tovrel::cli {
namespace {

// The CSV opens with three header lines. The second, records[1], holds the column names, and item
// rows begin at index 3.
constexpr std::size_t kHeaderLines = 3;
// The log shows this text after an item's id and list title only for rows whose
// Expected::to_choose is true.
constexpr std::string_view kToChoose = "类目需在淘宝助理中选择";

class TodaysMarketplace {
public:
    // Pool, shop and category routes go in before start, and the rest after it. If start fails,
    // the constructor returns early with started false and error set, which the test asserts
    // before anything else.
    TodaysMarketplace() {
        marketsim::add_pool_routes(server, marketsim::PoolEntries::PageSources);
        marketsim::add_shop_routes(server);
        marketsim::add_category_routes(server);
        started = server.start(0, 0, &error);
        if (!started)
            return;
        marketsim::add_item_routes(server);
        marketsim::add_item_media_routes(server);
        // Today's pages stand in front of the item sources the lines above set up.
        marketsim::add_gateway_routes(server);
        marketsim::add_description_routes(server);
        marketsim::add_picture_routes(server);
        // started is overwritten here, so a failed endpoint write also shows up as not started.
        started = server.write_endpoints(home.path(), &error);
        // The options file is written in GBK with CRLF line ends.
        home.write("options/options.ini",
                   text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=5\r\n"));
    }

    // Prepends --home so every run uses the temporary home. Stdout and then stderr are stored in
    // *log, replacing what it held, so the log only ever reflects the latest run.
    int run(std::vector<std::string> args, std::string* log) {
        args.insert(args.begin(), {"--home", home.path().string()});
        std::ostringstream out;
        std::ostringstream err;
        const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr};
        const int code = RunCli(args, env);
        *log = out.str() + err.str();
        return code;
    }

    marketsim::Server server;
    test::TempHome home;
    std::string error;
    bool started = false;
};

// list_file is compared with the list file row, and title with the CSV title column. The two
// differ in no current entry, but they are kept apart.
struct Expected {
    std::string id, title, list_title, price, num, cid, sku_props, location_state;
    bool to_choose;
    // For example, the first item has 3 main and 2 sale-property pictures, so 5 '|;' separators
    // are expected.
    std::size_t pictures;  // main and sale-property pictures
};

// clang-format off
const Expected kExpected[] = {
    {"985000000001", "2025秋冬新款 长毛皮毛一体拖鞋 \"居家\"保暖",
     "2025秋冬新款 长毛皮毛一体拖鞋 \"居家\"保暖", "1490", "21", "",
     "1390:6::1627207:25969677697;20549:9181973234;1390:3::1627207:25969677697;20549:9181973233;"
     "1490:5::1627207:40976357771;20549:9181973234;1490:7::1627207:40976357771;20549:9181973233;",
     "美国", true, 3 + 2},
    {"985000000002", "1h可退 【美国直邮】ugg 女士 时尚休闲鞋", "1h可退 【美国直邮】ugg 女士 时尚休闲鞋",
     "1578", "11", "", "1578:0::-1:-2;1627207:1036564308;1578:11::-1:-1;1627207:1036564308;",
     "美国", true, 2 + 1},
    {"985000000003", "奢店 2025 新款 幻彩短款两折钱包", "奢店 2025 新款 幻彩短款两折钱包", "6810",
     "1", "", "", "香港", true, 1},
    {"586000000001", "法式复古红色针织连衣裙 秋冬新款", "法式复古红色针织连衣裙 秋冬新款", "146",
     "9714", "50010850",
     "156:8135::20509:28314;1627207:3232483;146:873::20509:28315;1627207:28326;"
     "146:706::20509:28314;1627207:28326;",
     "广东", false, 2 + 2},
};
// clang-format on

std::size_t count_of(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    // Counts non-overlapping matches by resuming the search past each one, so "a|;b|;" with "|;"
    // gives 2, and an empty text gives 0.
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

TEST(CliGenerateToday, TodaysItemsAreAddedAndCopiedWithTheirData) {
    TodaysMarketplace market;
    ASSERT_TRUE(market.started) << market.error;
    // The file does not exist yet. Each add appends one row in kExpected order, and the index
    // comparison below relies on that order.
    const auto list_file = market.home.path() / "items.txt";
    std::string log;
    for (const Expected& e : kExpected) {
        ASSERT_EQ(
            market.run({"add", "--mode", "item", "--list-file", list_file.string(), e.id}, &log),
            kExitDone)
            << log;
    }
    const auto rows = itemlist::parse_list_file(test::read_file(list_file));
    ASSERT_EQ(rows.size(), std::size(kExpected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, kExpected[i].id);
        EXPECT_EQ(rows[i].title, kExpected[i].list_title);
        EXPECT_EQ(rows[i].price, kExpected[i].price);
    }

    const auto package = market.home.path() / "out" / "today";
    // Only the parent folder is made here. generate writes package + ".csv" next to the picture
    // folder named package.
    std::filesystem::create_directories(market.home.path() / "out");
    ASSERT_EQ(market.run({"generate", "--list-file", list_file.string(), "--out", package.string()},
                         &log),
              kExitDone)
        << log;
    const auto records =
        test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    ASSERT_EQ(records.size(), kHeaderLines + std::size(kExpected)) << log;
    // Because run replaced the log, this message can only come from the generate run.
    EXPECT_NE(log.find("copied 4 of 4 items, 0 failed"), std::string::npos) << log;

    // Columns are looked up by name from the second header line, so the checks do not depend on
    // column order.
    const auto& names = records[1];
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < names.size(); ++i)
        column[names[i]] = i;
    std::map<std::string, const std::vector<std::string>*> by_id;
    for (std::size_t r = kHeaderLines; r < records.size(); ++r)
        by_id[records[r].at(column.at("num_id"))] = &records[r];
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.id);
        ASSERT_TRUE(by_id.contains(e.id));
        const auto& row = *by_id.at(e.id);
        EXPECT_EQ(row.at(column.at("title")), e.title);
        EXPECT_EQ(row.at(column.at("price")), e.price);
        EXPECT_EQ(row.at(column.at("num")), e.num);
        // Only the leaf category fills the column; the root one of 2025 never does.
        EXPECT_EQ(row.at(column.at("cid")), e.cid);
        EXPECT_EQ(row.at(column.at("skuProps")), e.sku_props);
        EXPECT_EQ(row.at(column.at("location_state")), e.location_state);
        // The picture cell is expected to hold one '|;' per picture, main and sale-property
        // together.
        EXPECT_EQ(count_of(row.at(column.at("picture")), "|;"), e.pictures);
        // The run says, per row, what a 2025 row still asks of the seller.
        const std::string notice = e.id + " " + e.list_title + ": " + std::string(kToChoose);
        // When to_choose is false, as for the item with a leaf cid, the notice must be absent.
        EXPECT_EQ(log.find(notice) != std::string::npos, e.to_choose) << log;
    }
    // The seller's own property of the mall item: each value is the seller's, with its name.
    const std::string& alias = by_id.at("985000000002")->at(column.at("propAlias"));
    EXPECT_NE(alias.find("-1:-1:36码 脚长220MM;-1:-2:37码 脚长230MM;"), std::string::npos) << alias;
    const std::string& cate = by_id.at("985000000002")->at(column.at("cateProps"));
    EXPECT_TRUE(cate.starts_with("-1:-1;-1:-2;1627207:1036564308;")) << cate;
    // Every picture the rows name was written.
    std::set<std::string> files;
    // Every entry in the folder is counted, so any extra or missing file makes the total differ
    // from the sum of pictures, 5 + 3 + 1 + 4 = 13.
    for (const auto& entry : std::filesystem::directory_iterator(package))
        files.insert(entry.path().filename().string());
    std::size_t named = 0;
    for (const Expected& e : kExpected)
        named += e.pictures;
    EXPECT_EQ(files.size(), named);
}

}  // namespace
}  // namespace tovrel::cli
