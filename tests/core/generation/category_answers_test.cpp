#include "core/generation/category_answers.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/category/category_data.h"
#include "marketsim/category_routes.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kCid = "50010850";
constexpr std::string_view kOtherCid = "50008055";

class CategoryAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_category_routes(sim.server);
        sim.server.clear_requests();
    }

    std::string load(std::string_view cid) {
        return std::string(
            LoadCategoryData({sim.context(), sim.home.path(), &answers}, cid, "520000000001")
                .view());
    }

    std::size_t props_requests(std::string_view cid) const {
        const auto all = sim.server.requests();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) {
            return r.path == marketsim::kPropsToolPath && r.query.ends_with(std::string(cid));
        }));
    }

    test::WebSim sim;
    CategoryAnswers answers;
};

TEST_F(CategoryAnswersTest, ACategoryIsFetchedOncePerRun) {
    const std::string first = load(kCid);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(load(kCid), first);
    EXPECT_EQ(load(kCid), first);
    EXPECT_EQ(props_requests(kCid), 1u);
    // Kept in memory only: no cache file appears.
    EXPECT_FALSE(std::filesystem::exists(sim.home.path() / "options" / "50010850.txt"));

    // Another category is fetched for itself; a new run fetches again.
    EXPECT_FALSE(load(kOtherCid).empty());
    EXPECT_EQ(props_requests(kOtherCid), 1u);
    answers.clear();
    EXPECT_EQ(load(kCid), first);
    EXPECT_EQ(props_requests(kCid), 2u);
}

TEST_F(CategoryAnswersTest, WorkersAskingAtOnceShareOneFetch) {
    std::vector<std::string> got(5);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < got.size(); ++i)
        workers.emplace_back([&, i] { got[i] = load(kCid); });
    for (std::thread& t : workers)
        t.join();
    EXPECT_FALSE(got[0].empty());
    for (const std::string& g : got)
        EXPECT_EQ(g, got[0]);
    EXPECT_EQ(props_requests(kCid), 1u);
}

TEST_F(CategoryAnswersTest, AnEmptyAnswerIsAskedForAgain) {
    int calls = 0;
    const auto empty = [&] {
        ++calls;
        return std::string();
    };
    EXPECT_EQ(answers.get_or_fetch("1", empty), "");
    EXPECT_EQ(answers.get_or_fetch("1", empty), "");
    EXPECT_EQ(calls, 2);
}

// The store keeps at most its budget: past it the answer used longest ago goes first, and an
// answer larger than the whole budget is handed out but not kept.
TEST(CategoryAnswersBudget, KeepsTheRecentlyUsedWithinTheBudget) {
    struct Case {
        const char* name;
        std::size_t budget;
        std::vector<std::string> asked;  // category ids in order; each answer is 10 bytes
        std::vector<std::string> kept;   // asked again afterwards without a fetch
        std::vector<std::string> gone;   // asked again afterwards with a fetch
    };
    // clang-format off
    const Case cases[] = {
        {"all fit",                30, {"1", "2", "3"},      {"1", "2", "3"}, {}},
        {"oldest goes first",      20, {"1", "2", "3"},      {"2", "3"},      {"1"}},
        {"a use keeps one",        20, {"1", "2", "1", "3"}, {"1", "3"},      {"2"}},
        {"larger than the budget",  5, {"1"},                {},              {"1"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CategoryAnswers answers(c.budget);
        int fetches = 0;
        const auto ask = [&](const std::string& cid) {
            return answers.get_or_fetch(cid, [&] {
                ++fetches;
                return std::string(10 - cid.size(), '#') + cid;
            });
        };
        for (const std::string& cid : c.asked)
            EXPECT_EQ(ask(cid), std::string(10 - cid.size(), '#') + cid);
        EXPECT_LE(answers.kept_bytes(), c.budget);
        EXPECT_EQ(answers.kept_count(), c.kept.size());
        // The kept ones first: asking for a gone one brings it back and may push others out.
        for (const std::string& cid : c.kept) {
            const int before = fetches;
            ask(cid);
            EXPECT_EQ(fetches, before) << cid;
        }
        for (const std::string& cid : c.gone) {
            const int before = fetches;
            ask(cid);
            EXPECT_EQ(fetches, before + 1) << cid;
        }
    }
}

TEST(CategoryAnswersBudget, ALowerBudgetLetsGoAtOnceAndAnAnswerOutlivesTheStore) {
    CategoryAnswers answers(100);
    const auto text = [](char c) { return [c] { return std::string(40, c); }; };
    const SharedText a = answers.get_or_fetch("1", text('a'));
    answers.get_or_fetch("2", text('b'));
    EXPECT_EQ(answers.kept_bytes(), 80u);
    answers.set_budget(50);
    EXPECT_EQ(answers.kept_bytes(), 40u);
    EXPECT_EQ(answers.kept_count(), 1u);
    answers.clear();
    EXPECT_EQ(answers.kept_bytes(), 0u);
    EXPECT_EQ(a, std::string(40, 'a'));  // its holder still reads it
}

}  // namespace
}  // namespace tovrel::generation
