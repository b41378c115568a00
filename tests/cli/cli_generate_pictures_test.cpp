#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// 5.X columns of the fields this test reads.
constexpr std::size_t kDescription = 20;
constexpr std::size_t kPicture = 28;
constexpr std::size_t kNumId = 36;
constexpr std::size_t kWireless = 47;
constexpr std::size_t kSubtitle = 48;
constexpr std::size_t kHeaderLines = 3;

std::vector<std::string> all_of(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        out.push_back((*it)[1]);
    return out;
}

// A whole run of tovrel-cli generate over the simulator's titled items.
TEST(CliGeneratePictures, APackageCarriesDescriptionsAndItsPictures) {
    marketsim::Server server;
    test::TempHome home;
    marketsim::add_pool_routes(server);
    std::string error;
    ASSERT_TRUE(server.start(0, 0, &error)) << error;
    marketsim::add_item_routes(server);
    marketsim::add_item_media_routes(server);
    marketsim::add_description_routes(server);
    marketsim::add_picture_routes(server);
    ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;

    std::vector<itemlist::ItemRow> rows;
    std::map<std::string, const marketsim::SimItem*> items;
    for (const marketsim::SimItem& item : marketsim::sim_items()) {
        if (item.title.empty())
            continue;
        rows.push_back({item.title, item.price, "http://item.example/" + item.id, item.id});
        items[item.id] = &item;
    }
    const auto list_file = home.write("items.txt", itemlist::format_list_file(rows));
    std::filesystem::create_directories(home.path() / "out");
    const auto package = home.path() / "out" / "shop";

    std::ostringstream out;
    std::ostringstream err;
    const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr};
    const int code = RunCli({"--home", home.path().string(), "generate", "--list-file",
                             list_file.string(), "--out", package.string()},
                            env);
    ASSERT_EQ(code, kExitDone) << err.str();

    const auto records =
        test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    ASSERT_EQ(records.size(), kHeaderLines + items.size()) << out.str();
    const std::regex file_url(R"re(src="(file://[^"]*)")re");
    const std::regex wireless_picture("<img>(.*?)</img>");
    const std::regex picture_entry("([0-9a-f]{32}):[^;]*;");
    for (std::size_t r = kHeaderLines; r < records.size(); ++r) {
        const auto& record = records[r];
        ASSERT_EQ(record.size(), 49u);
        SCOPED_TRACE(record[kNumId]);
        const marketsim::SimItem& item = *items.at(record[kNumId]);

        EXPECT_EQ(record[kSubtitle], marketsim::item_subtitle(item));
        const auto references = all_of(record[kDescription], file_url);
        EXPECT_EQ(references.size(), 2u) << record[kDescription];
        for (const std::string& url : references) {
            const std::filesystem::path file = test::percent_decoded(url.substr(7));
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << url;
        }
        EXPECT_EQ(record[kDescription].find("/pics/"), std::string::npos)
            << "every description picture is local";

        EXPECT_TRUE(record[kWireless].starts_with("<wapDesc>")) << record[kWireless];
        EXPECT_NE(record[kWireless].find("<txt>手机端详情 " + item.id + "</txt>"),
                  std::string::npos);
        const auto wireless = all_of(record[kWireless], wireless_picture);
        EXPECT_EQ(wireless.size(), 2u);
        for (const std::string& path : wireless)
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;

        const auto names = all_of(record[kPicture], picture_entry);
        EXPECT_GE(names.size(), item.mall ? 2u : 3u) << record[kPicture];
        for (const std::string& name : names)
            EXPECT_TRUE(std::filesystem::is_regular_file(package / (name + ".tbi"))) << name;
    }
}

}  // namespace
}  // namespace tovrel::cli
