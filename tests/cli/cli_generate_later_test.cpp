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
#include "marketsim/demo_items.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "marketsim/shop_catalog.h"
#include "marketsim/shop_routes.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

// A whole run on pages of the later (2017–2018) form: a shop listing read with the command
// line's add, then generate, gives the rows a run on the classic pages gives.
namespace tovrel::cli {
namespace {

using marketsim::PageGeneration;

constexpr std::size_t kHeaderLines = 3;

// The simulator with every service, its item pages in one generation, and a home pointing at it.
class Marketplace {
public:
    explicit Marketplace(PageGeneration generation) {
        marketsim::add_pool_routes(server, marketsim::PoolEntries::PageSources);
        marketsim::add_shop_routes(server);
        marketsim::add_category_routes(server);
        started = server.start(0, 0, &error);
        if (!started)
            return;
        marketsim::add_item_routes(server, generation);
        marketsim::add_item_media_routes(server, generation);
        marketsim::add_description_routes(server);
        marketsim::add_picture_routes(server);
        started = server.write_endpoints(home.path(), &error);
        // Description pictures stay out: the rows are what is compared.
        home.write("options/options.ini",
                   text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=5\r\n"));
    }

    int run(std::vector<std::string> args, std::string* log) {
        args.insert(args.begin(), {"--home", home.path().string()});
        std::ostringstream out;
        std::ostringstream err;
        const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr};
        const int code = RunCli(args, env);
        *log = out.str() + err.str();
        return code;
    }

    // generate over the list file; the package's CSV records ("" on failure).
    std::vector<std::vector<std::string>> generate(const std::filesystem::path& list_file,
                                                   std::string* log) {
        const auto package = home.path() / "out" / "later";
        std::filesystem::create_directories(home.path() / "out");
        if (run({"generate", "--list-file", list_file.string(), "--out", package.string()}, log) !=
            kExitDone)
            return {};
        return test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    }

    marketsim::Server server;
    test::TempHome home;
    std::string error;
    bool started = false;
};

TEST(CliGenerateLater, ALaterShopAndItsLaterPagesGiveFullRows) {
    Marketplace later(PageGeneration::Later);
    ASSERT_TRUE(later.started) << later.error;
    const auto list_file = later.home.path() / "items.txt";
    std::string log;
    ASSERT_EQ(later.run({"add", "--mode", "shop", "--list-file", list_file.string(),
                         marketsim::shop_home_address(later.server, "later")},
                        &log),
              kExitDone)
        << log;

    // Every item of the later listing, with its name and price as shown.
    const auto rows = itemlist::parse_list_file(test::read_file(list_file));
    const auto& shown = marketsim::demo_shop_items();
    const std::size_t listed = marketsim::kLaterShopPages * marketsim::kLaterItemsPerPage;
    ASSERT_EQ(rows.size(), listed);
    std::size_t deliberate_failures = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, shown[i].id);
        EXPECT_EQ(rows[i].title, shown[i].title);
        EXPECT_EQ(rows[i].price, shown[i].price);
        const marketsim::DemoItem* d = marketsim::find_demo_listing(rows[i].id);
        ASSERT_NE(d, nullptr);
        deliberate_failures += d->fate != marketsim::DemoFate::Served ? 1 : 0;
    }

    const auto later_records = later.generate(list_file, &log);
    ASSERT_EQ(later_records.size(), kHeaderLines + rows.size() - deliberate_failures) << log;

    // The same list on the classic pages.
    Marketplace classic(PageGeneration::Classic);
    ASSERT_TRUE(classic.started) << classic.error;
    const auto classic_list = classic.home.write("items.txt", itemlist::format_list_file(rows));
    const auto classic_records = classic.generate(classic_list, &log);
    ASSERT_EQ(classic_records.size(), later_records.size()) << log;

    const auto& names = later_records[1];
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < names.size(); ++i)
        column[names[i]] = i;
    // Workers finish in any order: rows are matched by their item id.
    const std::size_t id_column = column.at("num_id");
    std::map<std::string, const std::vector<std::string>*> classic_rows;
    for (std::size_t r = kHeaderLines; r < classic_records.size(); ++r)
        classic_rows[classic_records[r].at(id_column)] = &classic_records[r];
    for (std::size_t r = kHeaderLines; r < later_records.size(); ++r) {
        const auto& row = later_records[r];
        ASSERT_EQ(row.size(), names.size());
        SCOPED_TRACE(row[id_column]);
        ASSERT_TRUE(classic_rows.contains(row[id_column]));
        const auto& classic_row = *classic_rows.at(row[id_column]);
        for (const char* field : {"price", "num", "skuProps"})
            EXPECT_FALSE(row[column.at(field)].empty()) << field;
        // Addresses, and the picture names made from them, hold each simulator's own port.
        for (const auto& [name, i] : column) {
            if (name != "description" && name != "picture" && name != "wireless_desc") {
                EXPECT_EQ(row[i], classic_row[i]) << name;
            }
        }
    }
}

}  // namespace
}  // namespace tovrel::cli
