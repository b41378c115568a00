/*
 * Tests how LoadCategoryData finds a category's text and keeps it in options/<cid>.txt, and tests
 * the helpers for archive week numbers, tokens, entry names and addresses. SetUp registers the
 * category routes and clears the recorded requests. Each test then silences routes with
 * answer_empty to push loading on to the next source. The requests show the order: the props tool,
 * the archive named by a token, the category service, then a notice to mem.php. A cache written 29
 * days ago is used with no request, but not one 31 days old. The props tool's answer is returned
 * without being cached. Text from the archive or the service is written to the cache, and a failed
 * archive renews an old cache's time.
 */
#include "core/generation/category/category_data.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/category/category_archive.h"
#include "core/generation/category/category_cache.h"
#include "core/text/codepage.h"
#include "marketsim/archive_bytes.h"
#include "marketsim/category_catalog.h"
#include "marketsim/category_routes.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view kCid = "50010850";

// A 404 with an empty body, which the loader must treat as no answer from that source.
void answer_empty(marketsim::Server& server, std::string_view path) {
    server.on_get(std::string(path), [](const marketsim::Request&, marketsim::Response& res) {
        res.status = 404;
        res.set_text("");
    });
}

// Lists files and folders below root as relative paths, sorted, so two listings compare directly.
std::vector<std::string> files_below(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        out.push_back(fs::relative(e.path(), root).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class CategoryDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_category_routes(sim.server);
        sim.server.clear_requests();
    }

    // The item id only ends up in the notice address.
    std::string load(std::string_view cid, std::string_view item_id = "520000000001") {
        return std::string(LoadCategoryData({sim.context(), sim.home.path()}, cid, item_id).view());
    }

    // The category services reached, as "path?query", in order.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const auto& r : sim.server.requests()) {
            out.push_back(r.path + "?" + r.query);
        }
        return out;
    }

    // The cache file of kCid, where the loader reads and writes it.
    fs::path cache() const { return sim.home.path() / "options" / (std::string(kCid) + ".txt"); }

    void write_cache(std::string_view content, std::chrono::hours age) const {
        sim.home.write("options/" + std::string(kCid) + ".txt", content);
        // Backdates the file so the age rule can be tested without waiting.
        fs::last_write_time(cache(), fs::file_time_type::clock::now() - age);
    }

    bool cache_is_fresh() const {
        // Fresh means modified within the last hour, in other words written by the load just made.
        return fs::last_write_time(cache()) > fs::file_time_type::clock::now() - 1h;
    }

    test::WebSim sim;
    const std::string expected = marketsim::sim_category_text(kCid);
};

// Request strings in the "path?query" form that requests() builds. kArchive ends where the token
// begins.
const std::string kProps = "/apitools/ajax_props.do?act=props&cid=50010850";
const std::string kCategoryService = "/cat2.aspx?cid=50010850";
const std::string kNotice = "/qlmx_api/mem.php?id=520000000001&cid=50010850";
const std::string kArchive = "/qlmx_api/down.php?un=";

bool is_archive_request(const std::string& r) {
    // An archive request must carry a non-empty token after "un=".
    return r.starts_with(kArchive) && r.size() > kArchive.size();
}

TEST_F(CategoryDataTest, AFreshCacheSparesEveryRequest) {
    write_cache("cached 29 days ago", 24h * 29);
    EXPECT_EQ(load(kCid), "cached 29 days ago");
    EXPECT_TRUE(requests().empty());
}

TEST_F(CategoryDataTest, AStaleCacheGoesToTheApiToolsWhoseAnswerIsNotCached) {
    // The stale cache is left alone, both its text and its time, because the props tool's answer
    // is not cached.
    write_cache("cached 31 days ago", 24h * 31);
    EXPECT_EQ(load(kCid), expected);
    EXPECT_EQ(requests(), std::vector<std::string>{kProps});
    EXPECT_EQ(test::read_file(cache()), "cached 31 days ago");
    EXPECT_FALSE(cache_is_fresh());
}

TEST_F(CategoryDataTest, TheArchiveFillsTheCacheAndLeavesNoZip) {
    answer_empty(sim.server, marketsim::kPropsToolPath);
    EXPECT_EQ(load(kCid), expected);
    const auto r = requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], kProps);
    // The token requested is the one the simulator expects for the current week.
    EXPECT_EQ(r[1], kArchive + marketsim::current_archive_token(kCid));
    EXPECT_EQ(test::read_file(cache()), expected);
    EXPECT_TRUE(cache_is_fresh());
    // Only the cache file is added to options; no downloaded archive stays behind.
    EXPECT_EQ(files_below(sim.home.path() / "options"),
              (std::vector<std::string>{"50010850.txt", "endpoints.ini", "marketsim-ca.pem"}));
}

TEST_F(CategoryDataTest, AFailedArchiveReusesAndRenewsAnOldCache) {
    answer_empty(sim.server, marketsim::kPropsToolPath);
    answer_empty(sim.server, marketsim::kArchivePath);
    write_cache("old copy", 24h * 45);
    // Both remote sources are silent, so the old text is returned and its time renewed. Only two
    // requests are made, so the category service is not asked.
    EXPECT_EQ(load(kCid), "old copy");
    EXPECT_TRUE(cache_is_fresh());
    const auto r = requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(is_archive_request(r[1]));
}

TEST_F(CategoryDataTest, TheOutsideServiceAnswersGzipOfGbkAndSendsTheNotice) {
    answer_empty(sim.server, marketsim::kPropsToolPath);
    answer_empty(sim.server, marketsim::kArchivePath);
    EXPECT_EQ(load(kCid), expected);
    // The service answer is cached. The notice is sent after it, as the fourth request.
    EXPECT_EQ(test::read_file(cache()), expected);
    const auto r = requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], kProps);
    EXPECT_TRUE(is_archive_request(r[1]));
    EXPECT_EQ(r[2], kCategoryService);
    EXPECT_EQ(r[3], kNotice);
}

TEST_F(CategoryDataTest, EverySourceFailingGivesEmptyDataAndNoCacheFile) {
    for (const auto path :
         {marketsim::kPropsToolPath, marketsim::kArchivePath, marketsim::kCategoryServicePath}) {
        answer_empty(sim.server, path);
    }
    EXPECT_EQ(load(kCid), "");
    EXPECT_FALSE(fs::exists(cache()));
    EXPECT_EQ(requests().back(), kNotice);
    // Nothing was kept: the next item asks the services again.
    sim.server.clear_requests();
    EXPECT_EQ(load(kCid), "");
    EXPECT_EQ(requests().front(), kProps);
}

TEST_F(CategoryDataTest, ARefusedArchiveLeavesNoCacheFile) {
    answer_empty(sim.server, marketsim::kPropsToolPath);
    answer_empty(sim.server, marketsim::kCategoryServicePath);
    // Each answer is refused: text that is not a zip, an entry with its third field set, and an
    // entry with empty text. The category service is silent too, so each load ends empty.
    const std::string answers[] = {
        "not a zip archive",
        marketsim::stored_zip({{"50010850.txt", "/etc/passwd", true}}),
        marketsim::stored_zip({{"50010850.txt", ""}}),
    };
    for (const std::string& answer : answers) {
        // The archive handler is replaced for each answer; the earlier ones leave nothing behind,
        // as the listing checks.
        sim.server.on_get(std::string(marketsim::kArchivePath),
                          [answer](const marketsim::Request&, marketsim::Response& res) {
                              res.set_text(answer);
                          });
        EXPECT_EQ(load(kCid), "");
        EXPECT_FALSE(fs::exists(cache()));
        EXPECT_EQ(files_below(sim.home.path() / "options"),
                  (std::vector<std::string>{"endpoints.ini", "marketsim-ca.pem"}));
    }
}

// A category id comes from a page: it names a file only when it is all digits.
TEST_F(CategoryDataTest, AnIdThatIsNotAllDigitsReadsAndWritesNoFile) {
    answer_empty(sim.server, marketsim::kPropsToolPath);
    // An archive that would write the id's file if it were taken as a name.
    sim.server.on_get(std::string(marketsim::kArchivePath),
                      [](const marketsim::Request&, marketsim::Response& res) {
                          // The archive offers x.txt, the file an id of "x" would name.
                          res.set_text(marketsim::stored_zip({{"x.txt", "archive"}}));
                      });
    sim.server.on_get(std::string(marketsim::kCategoryServicePath),
                      [](const marketsim::Request&, marketsim::Response& res) {
                          // The service sends gzip of GBK text; the load must return it as the
                          // UTF-8 string checked below.
                          res.set_text(marketsim::gzip_bytes(text::Utf8ToGbk("来自服务")));
                      });
    sim.home.write("options/x.txt", "planted");
    const auto before = files_below(sim.home.path());
    // Empty, letters, path pieces, a space, and full-width digits: none of them is all ASCII
    // digits.
    const char* ids[] = {"", "x", "../options/x", "5001 0850", "50010850/../x", "５００１"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        sim.server.clear_requests();
        EXPECT_EQ(load(id), "来自服务");
        // No file is added or removed anywhere under home, and the planted file keeps its text.
        EXPECT_EQ(files_below(sim.home.path()), before);
        EXPECT_EQ(sim.home.read("options/x.txt"), "planted");
        const auto r = requests();
        // All four requests are still made: the id only stops file names, not requests.
        ASSERT_EQ(r.size(), 4u);
        EXPECT_TRUE(is_archive_request(r[1]));
        EXPECT_TRUE(r[3].starts_with("/qlmx_api/mem.php?id=520000000001&cid="));
    }
}

TEST_F(CategoryDataTest, AnArchiveWritesOnlyCategoryFilesIntoOptions) {
    answer_empty(sim.server, marketsim::kPropsToolPath);
    const fs::path outside = sim.home.path() / "outside";
    fs::create_directories(outside);
    const std::string absolute = (outside / "50010851.txt").string();
    sim.server.on_get(std::string(marketsim::kArchivePath),
                      [absolute](const marketsim::Request&, marketsim::Response& res) {
                          // Entries that escape options, an absolute path, a nested name, the
                          // cache name with its third field set, and a non-category name. Only the
                          // top-level all-digit 50010853.txt is taken, so the cache for kCid must
                          // come from the service.
                          res.set_text(marketsim::stored_zip({
                              {"../50010851.txt", "escaped"},
                              {absolute, "absolute"},
                              {"50010850.txt", "/etc/passwd", true},
                              {"endpoints.ini", "[ENDPOINTS]\nMakerService=evil.example\n"},
                              {"sub/50010852.txt", "nested"},
                              {"50010853.txt", "another category"},
                          }));
                      });
    const std::string endpoints = sim.home.read("options/endpoints.ini");
    EXPECT_EQ(load(kCid), expected);  // from the outside service
    EXPECT_EQ(files_below(sim.home.path() / "options"),
              (std::vector<std::string>{"50010850.txt", "50010853.txt", "endpoints.ini",
                                        "marketsim-ca.pem"}));
    EXPECT_FALSE(fs::is_symlink(cache()));
    EXPECT_EQ(sim.home.read("options/50010853.txt"), "another category");
    // The archive's endpoints.ini must not overwrite the real one.
    EXPECT_EQ(sim.home.read("options/endpoints.ini"), endpoints);
    // Neither the absolute entry nor the ../ entry wrote anything outside options.
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(sim.home.path() / "50010851.txt"));
}

TEST(CategoryArchive, WeekNumbers) {
    struct Case {
        int year, month, day, week;
    };
    const Case cases[] = {
        // 2018 begins on a Monday.
        {2018, 1, 1, 1},
        {2018, 1, 7, 1},
        {2018, 1, 8, 2},
        {2018, 12, 31, 53},
        // 2017 begins on a Sunday.
        {2017, 1, 1, 0},
        {2017, 1, 2, 1},
        {2017, 1, 8, 1},
        {2017, 1, 9, 2},
        // 2016 begins on a Friday and is a leap year.
        {2016, 1, 1, 1},
        {2016, 1, 2, 1},
        {2016, 1, 3, 1},
        {2016, 1, 4, 2},
        {2016, 12, 31, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        // Each date is checked with a late time of day and with none, so the week number depends
        // on the date alone.
        EXPECT_EQ(archive_week_number({c.year, c.month, c.day, 23, 59, 59}), c.week);
        EXPECT_EQ(archive_week_number({c.year, c.month, c.day}), c.week);
    }
}

// The simulator counts weeks with its own calendar arithmetic; both agree on every day.
TEST(CategoryArchive, WeekNumbersAgreeWithTheSimulatorOverYears) {
    // February is listed with 29 days and cut to 28 below in years that are not leap years.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year = 2014; year <= 2030; ++year) {
        // Gregorian rule: 2016 and 2024 are leap years, 2100 would not be.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            const int days = month == 2 && !leap ? 28 : kDays[month - 1];
            for (int day = 1; day <= days; ++day) {
                // ASSERT stops at the first day on which the two counts differ, naming it.
                ASSERT_EQ(archive_week_number({year, month, day}),
                          marketsim::archive_week(year, month, day))
                    << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(CategoryArchive, TokenAndEntryNames) {
    // The token matches the simulator's own, is 32 characters long (twice the 16 of
    // "50010850.txt.zip"), and changes with the week.
    EXPECT_EQ(archive_token("50010850", 14), marketsim::archive_token("50010850", 14));
    EXPECT_EQ(archive_token("50010850", 14).size(), std::string("50010850.txt.zip").size() * 2);
    EXPECT_NE(archive_token("50010850", 14), archive_token("50010850", 15));
    const std::string token = archive_token("1", 3);
    // The token holds only uppercase hex digits.
    EXPECT_TRUE(std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    }));
    struct Case {
        const char* name;
        bool taken;
    };
    // Only a name of ASCII digits followed by exactly ".txt" is taken. An empty stem, letters, an
    // extra suffix, no suffix and a path are all refused.
    const Case cases[] = {{"50010850.txt", true},    {".txt", false},     {"5001a.txt", false},
                          {"50010850.txt.x", false}, {"50010850", false}, {"../1.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_category_archive_entry(c.name), c.taken);
    }
}

TEST(CategoryData, Addresses) {
    EXPECT_EQ(props_tool_address("h:1", "50010850"),
              "http://h:1/apitools/ajax_props.do?act=props&cid=50010850");
    // An empty cid still ends the address with "cid=".
    EXPECT_EQ(category_service_address("h:1", ""), "http://h:1/cat2.aspx?cid=");
    EXPECT_EQ(archive_address("h:1", "AB12"), "http://h:1/qlmx_api/down.php?un=AB12");
    // Page text never adds parameters of its own.
    EXPECT_EQ(missing_category_address("h:1", "520000000001", "1&act=x 类"),
              "http://h:1/qlmx_api/mem.php?id=520000000001&cid=1%26act%3Dx%20%E7%B1%BB");
}

}  // namespace
}  // namespace tovrel::generation
