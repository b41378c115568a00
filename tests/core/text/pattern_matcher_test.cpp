/*
 * Checks PatternMatcher: create compiles a pattern, and search collects its matches in a text.
 * sub_match(i, g) reads group g of match i, with matches numbered from 1 and group 0 the whole
 * match; it returns empty for anything out of range or not taking part. By default, case is
 * ignored, ^ and $ work per line, and all non-overlapping matches are found. The dot stops at LF
 * but not CR and takes one whole UTF-8 character. A failed create leaves a matcher that finds
 * nothing. A search cut short by runaway backtracking keeps the matches found before it.
 */
#include "core/text/pattern_matcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tovrel::text {
namespace {

// Gathers the chosen group of every match, in order, for indexes 1 through count().
std::vector<std::string> groups_of(const PatternMatcher& matcher, std::size_t group) {
    std::vector<std::string> found;
    for (std::size_t i = 1; i <= matcher.count(); ++i) {
        found.push_back(matcher.sub_match(i, group));
    }
    return found;
}

struct Case {
    const char* name;
    std::string pattern;
    std::string text;
    // Its size is also the count search must return.
    std::vector<std::string> whole;  // sub_match(i, 0) of every match
};

// Worked row for "empty matches advance": \d* on "1a22" matches "1", then an empty match at 'a',
// after which the search steps one character on, then "22", then an empty match at the end, four
// in all.
TEST(PatternMatcherTest, FollowsThePagePatternRules) {
    const Case cases[] = {
        {"case ignored",
         R"(<IMG src="\d+")",
         R"(<img SRC="1"><Img src="22">)",
         {R"(<img SRC="1")", R"(<Img src="22")"}},
        {"CR is an ordinary character", "a.b", "a\rb", {"a\rb"}},
        {"LF stops the dot", "a.*?b", "a\nb a\r\nb ab", {"ab"}},
        {"\\s crosses CR and LF", R"(a\s+b)", "a\r\n b", {"a\r\n b"}},
        {"lazy is shortest", "<b>.*?</b>", "<b>1</b><b>2</b>", {"<b>1</b>", "<b>2</b>"}},
        {"greedy is longest", "<b>.*</b>", "<b>1</b><b>2</b>", {"<b>1</b><b>2</b>"}},
        {"escaped punctuation is literal", R"(\<a\/\(x\)\>)", "<a/(x)>", {"<a/(x)>"}},
        {"unknown letter escape is the letter", R"(\q\j\d)", "qj7", {"qj7"}},
        {"brace without a count is literal", R"(":{.*?})", R"(k":{"a":1},)", {R"(":{"a":1})"}},
        {"all matches without overlap", "aa", "aaaaa", {"aa", "aa"}},
        {"empty matches advance", R"(\d*)", "1a22", {"1", "", "22", ""}},
        {"multi-line anchors", R"(^item\d)", "item1\nitem2", {"item1", "item2"}},
        {"Chinese is one character per dot",
         "价格：..元",
         "价格：12元 价格：九九元",
         {"价格：12元", "价格：九九元"}},
    };
    // Reusing one matcher checks that create and search leave nothing from an earlier case behind.
    PatternMatcher matcher;  // one matcher reused for every case, as the workers do
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(matcher.create(c.pattern));
        EXPECT_EQ(matcher.search(c.text), c.whole.size());
        EXPECT_EQ(groups_of(matcher, 0), c.whole);
    }
}

// On "ba" the first match took the (b) branch, so its group 1 is empty and group 2 is "b". The
// second match is the reverse.
TEST(PatternMatcherTest, NumbersSubmatchesFromOneAndGivesEmptyForAbsentGroups) {
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create(R"((a)|(b))"));
    ASSERT_EQ(matcher.search("ba"), 2u);
    EXPECT_EQ(matcher.sub_match(1, 1), "");  // group 1 did not take part
    EXPECT_EQ(matcher.sub_match(1, 2), "b");
    EXPECT_EQ(matcher.sub_match(2, 1), "a");
    EXPECT_EQ(matcher.sub_match(2, 2), "");
    // Match 0, a third match of two, and group 3 of a two-group pattern all fall outside and give
    // empty rather than an error.
    for (auto [i, j] : {std::pair{0, 1}, std::pair{3, 1}, std::pair{1, 3}}) {
        SCOPED_TRACE(testing::Message() << i << "," << j);
        EXPECT_EQ(matcher.sub_match(i, j), "");
    }
}

// The flags after the pattern are ignore_case, multi_line and global, in that order. With case
// respected, "AB ab" has one match. With global off, only the first match, "AB", is kept. With
// multi-line off, ^ matches only at the very start, so "a\nb" has none.
TEST(PatternMatcherTest, OptionsCanBeSwitchedOff) {
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create("ab", /*ignore_case=*/false));
    EXPECT_EQ(matcher.search("AB ab"), 1u);
    ASSERT_TRUE(matcher.create("ab", true, true, /*global=*/false));
    EXPECT_EQ(matcher.search("AB ab"), 1u);
    EXPECT_EQ(matcher.sub_match(1, 0), "AB");
    ASSERT_TRUE(matcher.create("^b", true, /*multi_line=*/false));
    EXPECT_EQ(matcher.search("a\nb"), 0u);
}

TEST(PatternMatcherTest, APatternThatCannotBeBuiltMatchesNothing) {
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create("(a)"));
    ASSERT_EQ(matcher.search("a"), 1u);
    // An unclosed group, an unclosed class, a reversed count, and a byte that cannot start UTF-8
    // each make create fail.
    for (const char* bad : {"(a", "[a", "a{2,1}", "\xFF(a)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(matcher.create(bad));
        EXPECT_EQ(matcher.count(), 0u);  // the previous search is gone too
        EXPECT_EQ(matcher.search("a (a [a"), 0u);
        EXPECT_EQ(matcher.sub_match(1, 1), "");
    }
    // A matcher that was never created searches to zero matches and does not fail.
    PatternMatcher never_created;
    EXPECT_EQ(never_created.search("abc"), 0u);
}

TEST(PatternMatcherTest, InvalidUtf8InTheTextNeitherFailsNorHidesLaterMatches) {
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create("<(.)>"));
    // Only <x> and <中> enclose one whole character. The stray \xC3 before <x> must not swallow the
    // < that follows.
    const std::string text = "<\xFF>\xC3<x>\xE4\xB8<中>\x80\xBF";
    EXPECT_EQ(matcher.search(text), 2u);
    EXPECT_EQ(groups_of(matcher, 1), (std::vector<std::string>{"x", "中"}));

    // Empty matches over bad bytes still move on and end.
    ASSERT_TRUE(matcher.create("z*"));
    const std::size_t found = matcher.search("\xFF\xFE\x80\xE4\xB8");
    // Five bad bytes allow at most one empty match per byte plus one at the end, so a count of one
    // to six shows the search neither stalls nor loops forever.
    EXPECT_GE(found, 1u);
    EXPECT_LE(found, 6u);
}

TEST(PatternMatcherTest, ARunawaySearchKeepsTheMatchesFoundBeforeIt) {
    PatternMatcher matcher;
    // The count of 1 also shows the search ends at the runaway line: "last" would match, but it is
    // never reached.
    ASSERT_TRUE(matcher.create(R"(^(\w+ ?)*$)"));
    // The first line matches; the second sends the search into exponential backtracking, which
    // the engine's limits cut short.
    EXPECT_EQ(matcher.search("ok fine\n" + std::string(200'000, 'a') + "!\nlast"), 1u);
    EXPECT_EQ(matcher.sub_match(1, 0), "ok fine");
    // The same matcher keeps working afterwards.
    ASSERT_TRUE(matcher.create(R"((\w+))"));
    EXPECT_EQ(matcher.search("ok then"), 2u);
}

TEST(PatternMatcherTest, LazyGroupsOnALongSingleLine) {
    // Item pages carry their JSON on one line of a hundred kilobytes or more.
    std::string line;
    for (int i = 0; i < 20'000; ++i) {
        line += R"("k":"v)" + std::to_string(i) + R"(",)";
    }
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create(R"re("k":"(.*?)")re"));
    // Each lazy group stops at the next quote. The last match, number 20000, holds v19999 because
    // i counts from 0.
    ASSERT_EQ(matcher.search(line), 20'000u);
    EXPECT_EQ(matcher.sub_match(20'000, 1), "v19999");
    ASSERT_TRUE(matcher.create(R"(\{(.*)\})"));
    // A greedy group spanning the whole line must also finish, giving one match.
    EXPECT_EQ(matcher.search("{" + line + "}"), 1u);
}

// A saved page is read from the test data folder. If the file is absent, page is empty and the
// ASSERT below stops the test. The literal { after ":" depends on a brace with no count staying
// literal.
TEST(PatternMatcherTest, MallSkuPatternOnARealMallPage) {
    const std::string page =
        test::read_file(test::realpages_dir() / "mall-item-2017-rendered.html");
    ASSERT_FALSE(page.empty());
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create(
        R"re(";(.*?);":{.*?"price":"(.*?)","priceCent":.*?,"skuId":.*?,"stock":(.*?)})re"));
    const std::size_t count = matcher.search(page);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 1; i <= count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(matcher.sub_match(i, 1).find(':'), std::string::npos);  // pid:vid;pid:vid
        // Every SKU entry on this page carries the same price.
        EXPECT_EQ(matcher.sub_match(i, 2), "699.00");
        // Stock must be digits only, because the lazy group stops at the first } after it.
        EXPECT_EQ(matcher.sub_match(i, 3).find_first_not_of("0123456789"), std::string::npos);
    }
}

// Group 1 runs past the inner ; in "1:2;3:4", because only the last ; is followed by ":{.
TEST(PatternMatcherTest, MallSkuPatternSubmatches) {
    const std::string page =
        R"(skuMap":{";1:2;3:4;":{"price":"9.50","priceCent":950,"skuId":"7","stock":3},)"
        R"(";1:5;":{"price":"8.00","priceCent":800,"skuId":"8","stock":0}})";
    PatternMatcher matcher;
    ASSERT_TRUE(matcher.create(
        R"re(";(.*?);":{.*?"price":"(.*?)","priceCent":.*?,"skuId":.*?,"stock":(.*?)})re"));
    // The closing }} ends the page: the stock group of the second entry stops at the first },
    // giving "0", and the map's own brace is left unmatched.
    ASSERT_EQ(matcher.search(page), 2u);
    EXPECT_EQ(groups_of(matcher, 1), (std::vector<std::string>{"1:2;3:4", "1:5"}));
    EXPECT_EQ(groups_of(matcher, 2), (std::vector<std::string>{"9.50", "8.00"}));
    EXPECT_EQ(groups_of(matcher, 3), (std::vector<std::string>{"3", "0"}));
}

}  // namespace
}  // namespace tovrel::text
