/*
 * Runs the generate command over four simulated items and checks the property columns of each
 * item's CSV row. The simulator gets pool, item and category routes, and then
 * add_pages_with_sale_values registers handlers on both item paths that serve pages carrying the
 * list built by sale_values. Expected rows hold "{R}" where a pid is drawn at run time. For each
 * row, the test takes the drawn pid from the front of inputPids and substitutes it before
 * comparing.
 */
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/category_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// The sale values an item page shows, as the two page layouts write them.
std::string sale_values(const marketsim::SimItem& item) {
    // One sale value. key is the "pid:vid" pair written into data-value, and text is its name,
    // written both as the title and inside the span.
    struct Shown {
        const char* key;
        const char* text;
    };
    std::vector<Shown> shown;
    // Only these two ids get values. Any other item gets an empty list, so its page carries just
    // the empty ul element.
    if (item.id == "520000000001")
        shown = {{"20509:28314", "S"}, {"1627207:28320", "米白"}};
    if (item.id == "530000000001")
        shown = {{"1627207:3232483", "军绿色"}, {"1627207:28326", "红色"}};
    std::string out = "<ul class=\"tb-sku\">\r\n";
    for (const Shown& s : shown) {
        // Ordinary pages spread each value over lines; mall pages keep it on one.
        const std::string text = s.text;
        out += std::string("<li data-value=\"") + s.key + "\" title=\"" + text + "\">";
        out += item.mall ? "<a href=\"#\"><span>" : "\r\n<a href=\"#\">\r\n<span>";
        out += text + "</span></a></li>\r\n";
    }
    return out + "</ul>\r\n";
}

// Item pages with their sale values, from the two item sources that answer with the page.
void add_pages_with_sale_values(marketsim::Server& server) {
    // Read once so the handler lambda captures only an int, which item_page_utf8 receives for
    // every page it builds.
    const int https_port = server.https_port();
    const auto serve = [https_port](const std::string& id, marketsim::Response& res) {
        const marketsim::SimItem* item = marketsim::find_sim_item(id);
        // An id with no simulated item gets a bare 404 and no body.
        if (item == nullptr) {
            res.status = 404;
            return;
        }
        std::string page = marketsim::item_page_utf8(*item, https_port);
        // The sale list goes right before the closing body tag, so it sits inside the page body.
        // The whole page is then converted to GBK and sent with a GBK content type.
        page.insert(page.find("</body>"), sale_values(*item));
        res.set_text(marketsim::to_gbk(page), "text/html; charset=gbk");
    };
    server.on_post(std::string(marketsim::kItemGetPath), [serve](const marketsim::Request& req,
                                                                 marketsim::Response& res) {
        // Takes the value after "_id=" up to the next '&'. With no '&', end is npos and the length
        // wraps to a huge value, so substr takes the rest of the body. Example: "a=1&_id=5&b=2"
        // gives at=4 and end=9, so substr(8, 1) is "5".
        const std::size_t at = req.body.find("_id=");
        const std::size_t end = req.body.find('&', at);
        serve(at == std::string::npos ? "" : req.body.substr(at + 4, end - at - 4), res);
    });
    server.on_get(std::string(marketsim::kItemBasePathOnly),
                  [serve](const marketsim::Request& req, marketsim::Response& res) {
                      // A request with no id parameter is served as the empty id.
                      serve(req.param("id").value_or(""), res);
                  });
}

// One item's expected property columns, compared field by field with its CSV row.
struct Expected {
    const char* num_id;
    // "{R}" stands for the pid drawn for the item's unknown property.
    std::string cateProps, propAlias, inputPids, inputValues;
};

TEST(CliGenerateCategory, RowsCarryTheResolvedProperties) {
    marketsim::Server server;
    test::TempHome home;
    marketsim::add_pool_routes(server);
    std::string error;
    ASSERT_TRUE(server.start(0, 0, &error)) << error;
    marketsim::add_item_routes(server);
    marketsim::add_category_routes(server);
    add_pages_with_sale_values(server);
    // The endpoints go into the temporary home that the CLI run below is pointed at with --home.
    ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
    // Custom values to standard on: custom colours of a category that takes none become standard.
    home.write("options/options.ini",
               text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\nzdyzbb=1\r\n[SAVE]\r\ntype=5\r\n"));

    // clang-format off
    const Expected expected[] = {
        {"520000000001",
         "20509:28314;1627207:28320;20000:3228321;122216562:573570674;{R}:573570674;",
         "1627207:28320:米白;", "{R},122216562,", "通勤 \"简约\",夏季//春季,"},
        // The second part of a factory address the food block leaves behind is custom input.
        {"520000000002", "{R}:573570674;122216348:29457;", "", "{R},", "中央大街8号,"},
        {"530000000001", "1627207:28320;1627207:28326;20000:7307329;{R}:573570674;",
         "1627207:28320:军绿色;", "{R},", "苹果,"},
        {"530000000002", "20000:20578;20549:573570674;20549:28384;", "", "20549,", "40,,"},
    };
    // clang-format on
    std::vector<itemlist::ItemRow> rows;
    // Every row shares one title and price; the checks below look only at the property columns of
    // each num_id.
    for (const Expected& e : expected)
        rows.push_back({"标题", "1.00", "http://item.example/" + std::string(e.num_id), e.num_id});
    const auto list_file = home.write("items.txt", itemlist::format_list_file(rows));
    std::filesystem::create_directories(home.path() / "out");
    const auto package = home.path() / "out" / "shop";

    std::ostringstream out;
    std::ostringstream err;
    const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr};
    ASSERT_EQ(RunCli({"--home", home.path().string(), "generate", "--list-file", list_file.string(),
                      "--out", package.string()},
                     env),
              kExitDone)
        << err.str();
    // The run's log must show at least one success progress line.
    EXPECT_NE(out.str().find("  获取成功 第："), std::string::npos) << out.str();

    const auto records =
        test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    // The CSV has three header records, and the second one names the columns. Item rows start at
    // index 3, which is where the loop below begins.
    ASSERT_GE(records.size(), 3u);
    std::map<std::string, std::map<std::string, std::string>> by_id;
    for (std::size_t r = 3; r < records.size(); ++r) {
        std::map<std::string, std::string> fields;
        // Bounded by both sizes, so a row shorter than the names line only fills the columns it
        // has.
        for (std::size_t c = 0; c < records[1].size() && c < records[r].size(); ++c)
            fields[records[1][c]] = records[r][c];
        // Rows are keyed by num_id, so a later row with the same id would replace an earlier one.
        by_id[fields["num_id"]] = fields;
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.num_id);
        ASSERT_TRUE(by_id.contains(e.num_id)) << out.str();
        const auto& f = by_id.at(e.num_id);
        // The drawn pid is everything before the first comma of inputPids. For example,
        // "99912345,122216562," gives "99912345".
        const std::string drawn = f.at("inputPids").substr(0, f.at("inputPids").find(','));
        const auto with_drawn = [&](std::string text) {
            const std::size_t at = text.find("{R}");
            // Only the first "{R}" is replaced; each expected field holds at most one.
            return at == std::string::npos ? text : text.replace(at, 3, drawn);
        };
        // The range is checked only where the pid is drawn. The fourth item expects the fixed pid
        // 20549 instead.
        if (e.inputPids.starts_with("{R}")) {
            EXPECT_GE(std::stoi(drawn), 99900000);
            EXPECT_LE(std::stoi(drawn), 99999999);
        }
        EXPECT_EQ(f.at("cateProps"), with_drawn(e.cateProps));
        // propAlias and inputValues contain no "{R}", so they are compared as written.
        EXPECT_EQ(f.at("propAlias"), e.propAlias);
        EXPECT_EQ(f.at("inputPids"), with_drawn(e.inputPids));
        EXPECT_EQ(f.at("inputValues"), e.inputValues);
    }
}

}  // namespace
}  // namespace tovrel::cli
