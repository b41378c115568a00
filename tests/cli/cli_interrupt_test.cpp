#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/generation/category/category_cache.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/category_catalog.h"
#include "marketsim/category_routes.h"
#include "marketsim/description_routes.h"
#include "marketsim/fault_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

// Ctrl-C while a generate command waits on services that never answer: the command stops the
// transfers, writes what was finished, keeps the rest in the list file and returns.

namespace tovrel::cli {
namespace {

using namespace std::chrono_literals;

constexpr auto kWaitLimit = 60s;

// Two ordinary items, which need the stock service, and a mall item, which does not; the
// mall item's category is already in the cache.
const std::vector<std::string> kIds = {"520000000001", "520000000002", "530000000001"};
constexpr std::string_view kCachedCategory = "50010550";

struct Hang {
    const char* name;
    std::vector<std::string_view> paths;
    marketsim::Schemes schemes;
    bool archive;  // the category answers are empty, so the archive is asked
};

class CliInterrupt : public ::testing::TestWithParam<Hang> {};

TEST_P(CliInterrupt, CtrlCWritesWhatIsFinishedAndKeepsTheRest) {
    const Hang& hang = GetParam();
    marketsim::Server server;
    test::TempHome home;
    marketsim::add_pool_routes(server);
    std::string error;
    ASSERT_TRUE(server.start(0, 0, &error)) << error;
    marketsim::add_item_routes(server);
    marketsim::add_item_media_routes(server);
    marketsim::add_description_routes(server);
    marketsim::add_picture_routes(server);
    marketsim::add_category_routes(server);
    if (hang.archive) {
        server.on_get(
            std::string(marketsim::kPropsToolPath),
            [](const marketsim::Request&, marketsim::Response& res) { res.set_text(""); },
            marketsim::PathMatch::Exact, marketsim::Schemes::Http);
    }
    for (const std::string_view path : hang.paths) {
        marketsim::add_fault(server, "GET", path, marketsim::Fault::Hang,
                             marketsim::PathMatch::Exact, hang.schemes);
    }
    ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
    const auto cache = generation::category_cache_file(home.path(), kCachedCategory);
    ASSERT_TRUE(cache.has_value());
    home.write(std::filesystem::relative(*cache, home.path()).string(),
               marketsim::sim_category_text(kCachedCategory));
    std::vector<itemlist::ItemRow> rows;
    for (const std::string& id : kIds)
        rows.push_back({"宝贝" + id, "1.00", "http://item.example/" + id, id});
    const auto list_file = home.write("items.txt", itemlist::format_list_file(rows));
    std::filesystem::create_directories(home.path() / "out");
    const auto package = home.path() / "out" / "shop";

    std::atomic<bool> interrupted{false};
    std::ostringstream log;
    std::ostringstream err;
    const CliEnvironment env{log, err, home.path() / "bin", std::nullopt, &interrupted};
    auto command = std::async(std::launch::async, [&] {
        return RunCli({"--home", home.path().string(), "generate", "--list-file",
                       list_file.string(), "--out", package.string()},
                      env);
    });

    // Both ordinary items wait on the hung service before Ctrl-C comes.
    const auto hung = [&] {
        std::size_t n = 0;
        for (const auto& r : server.requests()) {
            for (const std::string_view path : hang.paths)
                n += r.path == path ? 1 : 0;
        }
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (hung() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_GE(hung(), 2u) << hang.name << " was not asked";
    interrupted = true;

    const bool ended = command.wait_for(kWaitLimit) == std::future_status::ready;
    server.stop();  // lets a command that did not stop end, so the test can report it
    EXPECT_TRUE(ended) << "Ctrl-C did not end the command";
    EXPECT_EQ(command.get(), kExitDone) << err.str();

    // Every item is in the package or still in the list file, and both hung items are left.
    std::set<std::string> packed;
    const auto records =
        test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    ASSERT_GE(records.size(), 3u);
    const auto& names = records[1];
    const auto column =
        static_cast<std::size_t>(std::find(names.begin(), names.end(), "num_id") - names.begin());
    for (std::size_t i = 3; i < records.size(); ++i) {
        if (column < records[i].size())
            packed.insert(records[i][column]);
    }
    std::set<std::string> left;
    for (const auto& row : itemlist::parse_list_file(test::read_file(list_file)))
        left.insert(row.id);
    for (const std::string& id : kIds)
        EXPECT_NE(packed.contains(id), left.contains(id)) << id;
    EXPECT_TRUE(left.contains(kIds[0]));
    EXPECT_TRUE(left.contains(kIds[1]));

    // The log names the package and no success for the items cut short.
    const std::string text = log.str();
    EXPECT_NE(text.find("文件写成功！"), std::string::npos) << text;
    if (hang.archive) {
        for (const char* step : {"获取成功 第：1/3", "获取成功 第：2/3"})
            EXPECT_EQ(text.find(step), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hangs, CliInterrupt,
    ::testing::Values(Hang{"stock",
                           {marketsim::kSibServicePath, marketsim::kSibDefaultPath},
                           marketsim::Schemes::Https,
                           false},
                      Hang{"archive", {marketsim::kArchivePath}, marketsim::Schemes::Http, true}),
    [](const ::testing::TestParamInfo<Hang>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovrel::cli
