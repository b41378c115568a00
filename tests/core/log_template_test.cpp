/*
 * Tests log templates. fill_template puts LogArg values into numbered placeholders.
 * placeholders_match checks that a pattern uses exactly the placeholders its kind takes, and every
 * kind's table of templates is run through that check. ActivityLog::write fills a kind's template
 * and appends it to the UI log after a time stamp.
 */
#include "core/log_template.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/activity_log.h"
#include "core/generation/category/category_log.h"
#include "core/generation/description/description_log.h"
#include "core/generation/item/item_log.h"
#include "core/generation/package/package_log.h"
#include "core/generation/pictures/pictures_log.h"
#include "core/generation/run/login_pause_log.h"
#include "core/generation/run/run_log.h"
#include "core/itemlist/item_list_log.h"
#include "support/fake_ui.h"
#include "support/log_lines.h"

namespace tovrel {
namespace {

struct FillCase {
    const char* name;
    std::string_view pattern;
    std::vector<LogArg> args;
    std::string_view expected;
};

// Only {1} to {9} are placeholders, so {0}, {10}, {a} and {} stay text. A placeholder without an
// argument stays as written. Arguments are inserted and never scanned again, so the argument "{2}"
// stays literal. Integer arguments, including a wide std::size_t, print in decimal.
TEST(LogTemplateTest, FillsPlaceholdersWithTheirArguments) {
    // clang-format off
    const FillCase cases[] = {
        {"no placeholder",               "  促销表格处理完毕",            {},             "  促销表格处理完毕"},
        {"numbers and text",             "线程：{1} 第：{2}/{3} 个宝贝:{4}", {2, 3, 7, "裙"}, "线程：2 第：3/7 个宝贝:裙"},
        {"a placeholder twice",          "到第 {1} 页，共 {1} 页",         {"12"},         "到第 12 页，共 12 页"},
        {"numbers out of order",         "{2}/{1}",                       {"a", "b"},     "b/a"},
        {"missing argument stays",       "{1}/{3}",                       {"a", "b"},     "a/{3}"},
        {"extra argument ignored",       "{1}",                           {"a", "b"},     "a"},
        {"argument is not searched",     "{1}{2}",                        {"{2}", "x"},   "{2}x"},
        {"other braces are text",        "{0} {10} {a} {} {",             {"a"},          "{0} {10} {a} {} {"},
        {"negative and wide numbers",    "{1} {2}",                       {-1, std::size_t{12345678901}},
                                                                                          "-1 12345678901"},
        {"empty argument",               "[{1}]",                         {""},           "[]"},
    };
    // clang-format on
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fill_template(c.pattern, c.args), c.expected);
    }
}

struct CountCase {
    const char* name;
    std::string_view pattern;
    int takes;
    bool matches;
};

// A pattern matches when the placeholders it uses are exactly 1 to takes, each at least once, with
// repeats allowed. A gap, an extra placeholder or a missing one fails. A count of 10 cannot match,
// since only nine placeholders exist.
TEST(LogTemplateTest, PlaceholdersMatchWhatAKindTakes) {
    // clang-format off
    const CountCase cases[] = {
        {"none for none",         "文件写成功！",   0, true},
        {"each once",             "{1}/{2}",      2, true},
        {"one used twice",        "{1} {1}",      1, true},
        {"a gap",                 "{2}",          2, false},
        {"one too many",          "{1}{2}",       1, false},
        {"one too few",           "{1}",          2, false},
        {"not a placeholder",     "{0} {10}",     0, true},
        {"more than nine",        "{1}",         10, false},
    };
    // clang-format on
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeholders_match(c.pattern, c.takes), c.matches);
    }
}

// Taking the C array by reference lets N be deduced, so every row of each table is checked. Each
// row must have non-empty text and the placeholders its takes count promises.
template <typename Kind, std::size_t N>
void expect_every_template_matches(const LogTemplate<Kind> (&table)[N]) {
    for (const LogTemplate<Kind>& row : table) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_FALSE(row.text.empty());
        EXPECT_TRUE(placeholders_match(row.text, row.takes)) << "takes " << row.takes;
    }
}

// A template edited without its count, or a count without its template, fails here.
TEST(LogTemplateTest, EveryTemplateHasThePlaceholdersItsKindTakes) {
    expect_every_template_matches(generation::kRunLog);
    expect_every_template_matches(generation::kItemLog);
    expect_every_template_matches(generation::kCategoryLog);
    expect_every_template_matches(generation::kDescriptionLog);
    expect_every_template_matches(generation::kPictureLog);
    expect_every_template_matches(generation::kPackageLog);
    expect_every_template_matches(itemlist::kItemListLog);
    expect_every_template_matches(generation::kLoginPauseLog);
    // The login pause text stands outside the tables and is checked alone for its one placeholder.
    EXPECT_TRUE(placeholders_match(generation::kLoginPauseText, 1));
}

TEST(LogTemplateTest, WriteAppendsTheTimeStampAndTheFilledTemplate) {
    test::FakeUi ui;
    const ActivityLog log(ui);
    // The Pages template uses its one argument twice, so "12" appears in both places.
    log.write(itemlist::ItemListLog::Pages, {"12"});
    log.write(generation::RunLog::Written);
    const std::vector<std::string> lines = test::log_texts(ui);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"  宝贝页码从第 1 页到第  12  页下载，总页码数是 12 页！",
                                        " 文件写成功！"}));
    // The raw UI line differs from its stripped text, which shows that a time stamp prefix was
    // written.
    ASSERT_EQ(ui.log().size(), 2u);
    EXPECT_NE(ui.log()[0], lines[0]) << "the line starts with a time stamp";
}

}  // namespace
}  // namespace tovrel
