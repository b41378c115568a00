/*
 * Runs generate over a chosen set of demo items, including the ones made to fail, against a
 * simulator with category, item, media, description and picture routes. It then checks the run's
 * totals line, what stays in the list file, each CSV row and the picture files written into the
 * package directory. chosen_items picks the items. sku_totals reduces a row's skuProps to its
 * lowest and highest price, total stock and entry count, which are compared with the row's price
 * and num columns. Rows are matched to their demo entries by num_id.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/category_routes.h"
#include "marketsim/demo_items.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/csv_records.h"
#include "support/picture_probe.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// Three header records precede the item rows; the second of them names the columns.
constexpr std::size_t kHeaderLines = 3;

// The demo items the test copies: the shop's first listing page, two of each kind of goods,
// and the items that fail on purpose.
std::vector<const marketsim::DemoItem*> chosen_items() {
    std::vector<const marketsim::DemoItem*> out;
    const auto& all = marketsim::demo_items();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Takes the first 16 items plus every item whose fate is not Served. Served items past
        // index 16 are left out.
        if (i < 16 || all[i].fate != marketsim::DemoFate::Served)
            out.push_back(&all[i]);
    }
    return out;
}

// "<price>:<stock>::<key>;" entries of skuProps.
struct SkuTotals {
    // lowest and highest stay 0 when skuProps holds no matching entry.
    double lowest = 0;
    double highest = 0;
    int stock = 0;
    int count = 0;
};

SkuTotals sku_totals(const std::string& sku_props) {
    // Matches the "<price>:<stock>::" head of each entry, where the stock may be empty. In
    // "238.00:0::20509:28316;", the price is 238.00 and the stock is 0.
    static const std::regex kEntry(R"(([0-9.]+):([0-9]*)::)");
    SkuTotals t;
    for (std::sregex_iterator it(sku_props.begin(), sku_props.end(), kEntry), end; it != end;
         ++it) {
        const double price = std::stod((*it)[1]);
        // The first entry sets both bounds; later entries only widen them.
        t.lowest = t.count == 0 ? price : std::min(t.lowest, price);
        t.highest = t.count == 0 ? price : std::max(t.highest, price);
        // An entry with an empty stock adds nothing to the total.
        t.stock += (*it)[2].length() > 0 ? std::stoi((*it)[2]) : 0;
        ++t.count;
    }
    return t;
}

// A whole run of tovrel-cli generate over demo items, with the demo's credential pool.
TEST(CliGenerateDemo, WritesEveryItemButTheDeliberateFailures) {
    marketsim::Server server;
    test::TempHome home;
    // Category routes join the pool routes before start; all other routes are added after it.
    marketsim::add_pool_routes(server, marketsim::PoolEntries::PageSources);
    marketsim::add_category_routes(server);
    std::string error;
    ASSERT_TRUE(server.start(0, 0, &error)) << error;
    marketsim::add_item_routes(server);
    marketsim::add_item_media_routes(server);
    marketsim::add_description_routes(server);
    marketsim::add_picture_routes(server);
    ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
    // Description pictures stay out: the main and colour pictures are enough to look at.
    home.write("options/options.ini",
               text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=5\r\n"));

    std::vector<itemlist::ItemRow> rows;
    std::map<std::string, const marketsim::DemoItem*> by_id;
    std::set<std::string> failing;
    // Every page that comes back has its pictures fetched, a page without a title too.
    std::size_t pictures_expected = 0;
    for (const marketsim::DemoItem* d : chosen_items()) {
        // Deleted items bring no pictures. Any other item brings 3 plus one per colour, so an item
        // with 2 colours adds 5.
        if (d->fate != marketsim::DemoFate::Deleted)
            pictures_expected += 3 + d->goods->colours.size();
        rows.push_back(
            {d->listing_title, d->item.price, "http://item.example/" + d->item.id, d->item.id});
        by_id[d->item.id] = d;
        // Every fate other than Served is expected to fail and to stay in the list file.
        if (d->fate != marketsim::DemoFate::Served)
            failing.insert(d->item.id);
    }
    // Guards the checks below, which would pass trivially if no failing item had been chosen.
    ASSERT_FALSE(failing.empty());
    const auto list_file = home.write("items.txt", itemlist::format_list_file(rows));
    const auto package = home.path() / "out" / "demo";
    std::filesystem::create_directories(home.path() / "out");

    std::ostringstream log;
    std::ostringstream err;
    const CliEnvironment env{log, err, home.path() / "bin", std::nullopt, nullptr};
    const int code = RunCli({"--home", home.path().string(), "generate", "--list-file",
                             list_file.string(), "--out", package.string()},
                            env);
    ASSERT_EQ(code, kExitDone) << err.str();
    // Items written are all rows minus the expected failures; the totals line must state both
    // counts.
    const std::size_t written = rows.size() - failing.size();
    EXPECT_NE(log.str().find("成功： " + std::to_string(written) + " 失败：" +
                             std::to_string(failing.size())),
              std::string::npos)
        << log.str();

    // Exactly the deliberate failures stay in the list.
    std::set<std::string> left;
    // After the run, the list file holds exactly the ids that were not written.
    for (const itemlist::ItemRow& row : itemlist::parse_list_file(test::read_file(list_file)))
        left.insert(row.id);
    EXPECT_EQ(left, failing);

    const auto records =
        test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    // Exactly one CSV record per written item follows the three header records.
    ASSERT_EQ(records.size(), kHeaderLines + written);
    const auto& names = records[1];
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < names.size(); ++i)
        column[names[i]] = i;
    for (std::size_t r = kHeaderLines; r < records.size(); ++r) {
        const auto& f = records[r];
        // Every row has one field per column name.
        ASSERT_EQ(f.size(), names.size());
        const std::string id = f[column.at("num_id")];
        SCOPED_TRACE(id);
        ASSERT_TRUE(by_id.contains(id));
        const marketsim::DemoItem& d = *by_id.at(id);
        EXPECT_EQ(f[column.at("title")], d.listing_title);
        const SkuTotals skus = sku_totals(f[column.at("skuProps")]);
        // One skuProps entry per sku of the demo item.
        EXPECT_EQ(skus.count, static_cast<int>(d.item.skus.size()));
        const double price = std::stod(f[column.at("price")]);
        // The row's price must lie within the range of its sku prices, and num must equal the sum
        // of their stocks.
        EXPECT_GE(price, skus.lowest);
        EXPECT_LE(price, skus.highest);
        EXPECT_EQ(std::stoi(f[column.at("num")]), skus.stock);
        // foodparame is filled exactly when the demo goods carry food data.
        EXPECT_EQ(f[column.at("foodparame")].empty(), d.goods->food.empty());
        EXPECT_EQ(f[column.at("inputPids")], "") << "every property is one the category lists";
    }

    // The main and colour pictures arrive as drawn JPEGs of some hundreds of pixels.
    std::size_t pictures = 0;
    // Pictures are written into a directory named like the package, next to the .csv file. Only
    // .tbi files are counted.
    for (const auto& entry : std::filesystem::directory_iterator(package)) {
        if (entry.path().extension() != ".tbi")
            continue;
        ++pictures;
        SCOPED_TRACE(entry.path().filename().string());
        const test::PictureProbe probe = test::probe_picture(test::read_file(entry.path()));
        EXPECT_EQ(probe.type, "jpeg") << probe.error;
        EXPECT_GE(probe.width, 400);
        // Each picture is square, at least 400 pixels wide.
        EXPECT_EQ(probe.width, probe.height);
    }
    // The count must match the total from the chosen items: 3 plus colours for each item that was
    // not deleted.
    EXPECT_EQ(pictures, pictures_expected);
}

}  // namespace
}  // namespace tovrel::cli
