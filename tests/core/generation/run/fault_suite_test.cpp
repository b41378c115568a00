#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/item/item_failure.h"
#include "core/generation/run/generation_run.h"
#include "core/generation/run/run_texts.h"
#include "core/generation/run/standard_item_pipeline.h"
#include "core/itemlist/item_list.h"
#include "core/text/codepage.h"
#include "marketsim/category_routes.h"
#include "marketsim/description_routes.h"
#include "marketsim/fault_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/pool_cipher.h"
#include "support/csv_records.h"
#include "support/web_sim.h"

// Whole runs against services that go wrong in every way a service can: each fault on each
// service an item needs. Whatever happens, the run ends, every item is either in the package
// or still in the list, a failed item says why, and no step logs a success it did not have.

namespace tovrel::generation {
namespace {

using marketsim::Fault;
using marketsim::PathMatch;
using marketsim::Schemes;

constexpr auto kRunLimit = std::chrono::seconds(180);

// An ordinary item, an ordinary food item and a mall item: every service has its work.
const std::vector<std::string> kIds = {"520000000001", "520000000002", "530000000001"};

enum class Target {
    ItemPage,
    Stock,
    MobileDetail,
    Descriptions,
    Pictures,
    CategoryAnswer,
    CategoryArchive,
    CategoryService,
};

struct ServiceRoute {
    std::string_view path;
    PathMatch match;
    Schemes schemes;
};

struct Service {
    Target target;
    const char* name;
    std::vector<ServiceRoute> routes;
};

const Service kServices[] = {
    {Target::ItemPage,
     "item_page",
     {{marketsim::kItemBasePathOnly, PathMatch::Exact, Schemes::Http}}},
    {Target::Stock,
     "stock",
     {{marketsim::kSibServicePath, PathMatch::Exact, Schemes::Https},
      {marketsim::kSibDefaultPath, PathMatch::Exact, Schemes::Https}}},
    {Target::MobileDetail,
     "mobile_detail",
     {{marketsim::kMobileDetailPath, PathMatch::Exact, Schemes::Http}}},
    {Target::Descriptions,
     "descriptions",
     {{marketsim::kMobileDescriptionPath, PathMatch::Exact, Schemes::Http},
      {marketsim::kWirelessDescriptionPath, PathMatch::Exact, Schemes::Http},
      {marketsim::kMallDescriptionPrefix, PathMatch::Prefix, Schemes::Http}}},
    {Target::Pictures, "pictures", {{marketsim::kPicturePath, PathMatch::Prefix, Schemes::Both}}},
    {Target::CategoryAnswer,
     "category_answer",
     {{marketsim::kPropsToolPath, PathMatch::Exact, Schemes::Http}}},
    {Target::CategoryArchive,
     "category_archive",
     {{marketsim::kArchivePath, PathMatch::Exact, Schemes::Http}}},
    {Target::CategoryService,
     "category_service",
     {{marketsim::kCategoryServicePath, PathMatch::Exact, Schemes::Http}}},
};

const Service& service(Target target) {
    for (const Service& s : kServices) {
        if (s.target == target)
            return s;
    }
    return kServices[0];
}

constexpr Fault kEveryService[] = {Fault::Hang,        Fault::CutMidBody,  Fault::Empty,
                                   Fault::Garbage,     Fault::BadText,     Fault::Enormous,
                                   Fault::ServerError, Fault::RedirectLoop};
constexpr Fault kArchiveOnly[] = {Fault::NotZip, Fault::ZipBomb, Fault::EscapingZip};

// How the run is set up around the fault.
enum class Variant {
    Plain,              ///< each request may take 2 s, an item 30 s
    ItemDeadlineOnly,   ///< requests keep their own time-outs, an item may take 3 s
    UnwritablePackage,  ///< as Plain, and the package's folder is a file by the time it is written
};

struct FaultCase {
    Target target;
    Fault fault;
    Variant variant = Variant::Plain;
};

std::vector<FaultCase> every_case() {
    std::vector<FaultCase> cases;
    for (const Service& s : kServices) {
        for (const Fault f : kEveryService) {
            // Hung pictures, one after another, would take long: the item's deadline ends them.
            const bool slow = s.target == Target::Pictures && f == Fault::Hang;
            cases.push_back({s.target, f, slow ? Variant::ItemDeadlineOnly : Variant::Plain});
        }
    }
    for (const Fault f : kArchiveOnly)
        cases.push_back({Target::CategoryArchive, f});
    // The item's deadline passes while a description hangs.
    cases.push_back({Target::Descriptions, Fault::Hang, Variant::ItemDeadlineOnly});
    // A package that cannot be written, its picture folder neither.
    cases.push_back({Target::Pictures, Fault::Garbage, Variant::UnwritablePackage});
    return cases;
}

std::string case_name(const ::testing::TestParamInfo<FaultCase>& info) {
    return std::string(service(info.param.target).name) + "_" +
           std::string(marketsim::fault_name(info.param.fault)) +
           (info.param.variant == Variant::ItemDeadlineOnly    ? "_item_deadline"
            : info.param.variant == Variant::UnwritablePackage ? "_unwritable_package"
                                                               : "");
}

// A fault that leaves a service without an answer to read, as opposed to an answer that
// reads as nothing.
bool answers_nothing(Fault fault) {
    return fault == Fault::Hang || fault == Fault::CutMidBody || fault == Fault::Enormous ||
           fault == Fault::ServerError || fault == Fault::RedirectLoop;
}

// What the run must come to.
struct Expected {
    std::size_t successes;
    std::string reason;       // of every failed item
    std::string also_reason;  // another one a slow machine may meet instead; empty: none
};

Expected expected(const FaultCase& c) {
    const std::string timed_out(item_failure_text(ItemFailure::TimedOut));
    const std::string no_reply(item_failure_text(ItemFailure::NoReply));
    const std::string not_page(item_failure_text(ItemFailure::NotItemPage));
    const std::string out_of_time(item_failure_text(ItemFailure::OutOfTime));
    if (c.target == Target::ItemPage) {
        switch (c.fault) {
            case Fault::Hang:
                return {0, timed_out, ""};
            case Fault::BadText:
                return {3, "", ""};  // a page with a few broken characters is still the page
            case Fault::Garbage:
            case Fault::ServerError:
                return {0, not_page, ""};
            case Fault::Enormous:
                // A slow machine (a sanitizer build) may reach the request's time-out before
                // the reply's size limit.
                return {0, no_reply, timed_out};
            default:
                return {0, no_reply, ""};
        }
    }
    // A request that hangs till the item's deadline leaves the item unfinished.
    if (c.variant == Variant::ItemDeadlineOnly)
        return {0, out_of_time, ""};
    return {3, "", ""};
}

// The package's num_id values (5.X: names on the second line, records from the fourth).
std::set<std::string> package_ids(const std::filesystem::path& file) {
    std::set<std::string> ids;
    const auto records = test::parse_csv_records(text::GbkToUtf8(test::read_file(file)));
    if (records.size() < 3)
        return ids;
    const auto& names = records[1];
    const auto column = std::find(names.begin(), names.end(), "num_id") - names.begin();
    for (std::size_t i = 3; i < records.size(); ++i) {
        if (static_cast<std::size_t>(column) < records[i].size())
            ids.insert(records[i][static_cast<std::size_t>(column)]);
    }
    return ids;
}

std::size_t lines_with(const std::vector<std::string>& log, std::string_view text) {
    std::size_t n = 0;
    for (const auto& line : log) {
        if (line.find(text) != std::string::npos)
            ++n;
    }
    return n;
}

std::vector<web::Credential> credentials_ending(std::string_view ending) {
    std::vector<web::Credential> out;
    for (const auto& c : marketsim::test_credentials()) {
        if (c.app_key.ends_with(ending))
            out.push_back({std::string(c.app_key), std::string(c.app_secret)});
    }
    return out;
}

void answer_nothing(marketsim::Server& server, std::string_view path) {
    server.on_get(
        std::string(path),
        [](const marketsim::Request&, marketsim::Response& res) {
            res.status = 404;
            res.set_text("");
        },
        PathMatch::Exact, Schemes::Http);
}

class FaultSuite : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultSuite, TheRunEndsKeepsEveryItemAndSaysWhatHappened) {
    const FaultCase& c = GetParam();
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    marketsim::add_item_routes(sim.server);
    marketsim::add_item_media_routes(sim.server);
    marketsim::add_description_routes(sim.server);
    marketsim::add_picture_routes(sim.server);
    marketsim::add_category_routes(sim.server);
    // The archive and the outside category service are only asked when the sources before
    // them have nothing.
    if (c.target == Target::CategoryArchive || c.target == Target::CategoryService)
        answer_nothing(sim.server, marketsim::kPropsToolPath);
    if (c.target == Target::CategoryService)
        answer_nothing(sim.server, marketsim::kArchivePath);
    for (const ServiceRoute& r : service(c.target).routes)
        marketsim::add_fault(sim.server, "GET", r.path, c.fault, r.match, r.schemes);
    // Short enough for a quick suite, long enough for the healthy requests before the hang on
    // a loaded machine under the thread checks (3 s was not: the details came too late there).
    if (c.variant == Variant::ItemDeadlineOnly) {
        sim.endpoints.ItemSeconds = "10";
    } else {
        // Every request ends within 2 s, so an item lasts at most 2 s a request; the item's
        // own limit is only a guard, far above that even on a slow machine.
        sim.endpoints.RequestSeconds = "2";
        sim.endpoints.ItemSeconds = "90";
    }

    const web::CredentialPool pool(credentials_ending("88"));
    itemlist::ItemList list;
    for (const std::string& id : kIds)
        list.add({"宝贝" + id, "", "http://item/" + id, id});
    std::filesystem::create_directories(sim.home.path() / "out");
    PackagePath path;
    ASSERT_TRUE(path.choose((sim.home.path() / "out" / "shop.csv").string(), sim.ui));
    if (c.variant == Variant::UnwritablePackage) {
        // The folder went away and a file took its name: nothing can be written below it.
        std::filesystem::remove_all(sim.home.path() / "out");
        sim.home.write("out", "a file");
    }
    OptionsSnapshot options;
    options.set_settings(
        {.download = 1, .failure_handling = 1, .package_variant = PackageVariant::Taobao5});
    StandardItemPipeline pipeline;
    GenerationRun run(RunSetup{.ui = sim.ui,
                               .list = list,
                               .path = path,
                               .pool = pool,
                               .options = options,
                               .pipeline = pipeline,
                               .cookies = sim.cookies,
                               .endpoints = sim.endpoints,
                               .post_process = {},
                               .desktop = sim.home.path(),
                               .home = sim.home.path()});

    ASSERT_EQ(run.start(), StartOutcome::Started);
    ASSERT_TRUE(run.wait_until_idle(kRunLimit)) << "the run did not end";
    const std::vector<std::string> log = sim.ui.log();
    const Expected want = expected(c);

    // Every item is in the package or still in the list, never both, never neither.
    std::set<std::string> listed;
    for (const auto& row : list.rows())
        listed.insert(row.id);
    const auto file = sim.home.path() / "out" / "shop.csv";
    if (c.variant == Variant::UnwritablePackage) {
        EXPECT_EQ(run.outcome(), RunOutcome::WriteFailed);
        EXPECT_EQ(listed.size(), kIds.size());
        EXPECT_EQ(lines_with(log, kLogWriteFailed), 1u);
        EXPECT_EQ(lines_with(log, kLogWritten), 0u);
        return;
    }
    ASSERT_EQ(run.outcome(), RunOutcome::Written);
    const std::set<std::string> packed = package_ids(file);
    for (const std::string& id : kIds)
        EXPECT_NE(packed.contains(id), listed.contains(id)) << id;
    EXPECT_EQ(packed.size(), want.successes);

    // The counts, the rows' reasons and the log agree.
    ASSERT_EQ(sim.ui.completions().size(), 1u);
    const RunCounts counts = sim.ui.completions().front();
    EXPECT_EQ(counts.total, static_cast<int>(kIds.size()));
    EXPECT_EQ(static_cast<std::size_t>(counts.successes), want.successes);
    EXPECT_EQ(counts.successes + counts.failures, counts.total);
    for (const RowOutcome& row : sim.ui.rows()) {
        EXPECT_EQ(row.success, packed.contains(row.id)) << row.id;
        const bool other = !want.also_reason.empty() && row.reason == want.also_reason;
        if (!row.success && !other) {
            EXPECT_EQ(row.reason, want.reason) << row.id;
        }
    }
    EXPECT_EQ(
        lines_with(log, "成功： " + std::to_string(want.successes) + " 失败：" +
                            std::to_string(kIds.size() - want.successes) + kLogWriting.data()),
        1u);
    EXPECT_EQ(lines_with(log, kLogWritten), 1u);

    // An item whose details did not come says why where they would be logged as come.
    for (const RowOutcome& row : sim.ui.rows()) {
        const std::string at = " 第：" + std::to_string(row.row) + "/" +
                               std::to_string(kIds.size()) + " 个宝贝   基本信息";
        const bool details_failed = c.target == Target::ItemPage && !row.success;
        EXPECT_EQ(lines_with(log, "获取成功" + at), details_failed ? 0u : 1u) << row.id;
        EXPECT_EQ(lines_with(log, "未能获取" + at + "：" + row.reason), details_failed ? 1u : 0u)
            << row.id;
    }

    // A description that did not come says so; one that came, even empty, is logged as come.
    const bool reached_descriptions = c.target != Target::ItemPage && c.target != Target::Pictures;
    if (reached_descriptions) {
        const bool missing = c.target == Target::Descriptions && answers_nothing(c.fault);
        EXPECT_EQ(lines_with(log, "成功获取 第："), missing ? 0u : kIds.size());
        EXPECT_EQ(lines_with(log, "未能获取 第："), missing ? kIds.size() : 0u);
    }

    // Nothing of a hostile archive lands outside the category folder.
    EXPECT_FALSE(std::filesystem::exists(sim.home.path() / marketsim::kEscapedFileName));
    EXPECT_FALSE(
        std::filesystem::exists(sim.home.path().parent_path() / marketsim::kEscapedFileName));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path("/tmp") / marketsim::kEscapedFileName));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSuite, ::testing::ValuesIn(every_case()), case_name);

}  // namespace
}  // namespace tovrel::generation
