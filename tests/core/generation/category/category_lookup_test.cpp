/*
 * Checks CategoryLookup and required_literal against text::PatternMatcher used alone. The first
 * test pins which fixed substring a pattern must contain. The second builds one lookup over a text
 * and checks that, for each pattern, its match count, count() and first sub-matches equal the
 * engine's. The third runs many misses and one hit over about a megabyte of text. In both lookup
 * tests the lookup is built once and searched many times, and count() and sub_match() read the
 * latest search.
 */
#include "core/generation/category/category_lookup.h"

#include <string>

#include <gtest/gtest.h>

#include "core/generation/category/category_patterns.h"
#include "core/text/pattern_matcher.h"

namespace tovrel::generation {
namespace {

TEST(CategoryLookup, required_literal) {
    struct Case {
        const char* pattern;
        const char* literal;
    };
    // The cases show letters and alternation dropping out while escaped bars and parentheses stay.
    // For example, "ab12345*" yields only the digits "1234", "abcdef|x" yields nothing, and
    // R"(1\|\(\)2)" yields "1|()2".
    const Case cases[] = {
        {R"~(name_alias":"红色","pid":(\d*?))~", R"~(":"红色",")~"},
        {R"~(name":"尺码","parent_pid":\d*?)~", R"~(":"尺码",")~"},
        {R"~(name":"重量\(g\)","parent)~", R"~(":"重量()~"},
        {"12345678?x", "1234567"},
        {"ab12345*", "1234"},
        {"红色衣服?", "红色衣"},
        {"abcdef|x", ""},
        {R"(a\|\(\)b)", ""},
        {R"(1\|\(\)2)", "1|()2"},
        {R"(\Qabcdef)", ""},
        {"abc", ""},
        {"ＡＢＣＤＥ", ""},
        {"maskmaskmask", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string literal = required_literal(c.pattern);
        // A literal under four bytes is expected as empty. So a short required run counts the same
        // as having none.
        EXPECT_EQ(literal, std::string(c.literal).size() >= 4 ? c.literal : "");
    }
}

// The prefilter never changes a result: every search gives what the engine alone gives,
// whatever the letter case, including letters the engine folds beyond ASCII.
TEST(CategoryLookup, SameResultsAsTheEngine) {
    // Upper-case keys and the long s in "name_aliaſ" mean a match here depends on case folding
    // beyond ASCII.
    const std::string text =
        R"({"NAME_ALIAS":"红色","PID":1627207,"prop_name":"颜色","sort_order":1,"status":"n","vid":28326},)"
        R"({"name_aliaſ":"蓝色","pid":1627207,"prop_name":"颜色","sort_order":2,"status":"n","vid":28338},)"
        R"({"name_alias":"Nike\/耐克","pid":20000,"prop_name":"品牌","sort_order":3,"status":"n","vid":20578})"
        "\n"
        R"({"name":"品牌","parent_pid":0,"parent_vid":0,"pid":20000,"x":1})";
    // These include an alternation and "\p{Zz", which the engine cannot compile, so the prefilter
    // must give the engine's answer even for these.
    const std::string patterns[] = {
        value_pattern("红色", "颜色"),
        value_pattern("蓝色", "颜色"),
        value_pattern("绿色", "颜色"),
        value_pattern(R"(Nike\\\/耐克)", "品牌"),
        property_pattern("品牌"),
        value_in_pattern("红色", "1627207"),
        sale_value_pattern("红色", "1627207", "28326"),
        value_of_pattern("蓝色", "1627207"),
        standard_values_pattern("1627207"),
        value_pattern("红色|蓝色", "颜色"),
        value_pattern(R"(\p{Zz)", "颜色"),
    };
    CategoryLookup lookup(text);
    for (const std::string& p : patterns) {
        SCOPED_TRACE(p);
        // A fresh engine per pattern is the reference result for that pattern alone.
        text::PatternMatcher engine;
        engine.create(p);
        const std::size_t expected = engine.search(text);
        EXPECT_EQ(lookup.search(p), expected);
        EXPECT_EQ(lookup.count(), expected);
        // Sub-match indexes start at 1, so a search with zero matches compares nothing here.
        for (std::size_t i = 1; i <= expected; ++i) {
            EXPECT_EQ(lookup.sub_match(i, 1), engine.sub_match(i, 1));
        }
    }
    EXPECT_EQ(lookup.search(value_pattern("蓝色", "颜色")), 1u);  // the long s folds to s
    EXPECT_EQ(lookup.search(value_pattern("绿色", "颜色")), 0u);
    // After a search with no match, sub_match gives an empty string rather than a value left from
    // an earlier search.
    EXPECT_EQ(lookup.sub_match(1, 1), "");
}

// A megabyte of category text: lookups of names it lacks end at the substring search.
TEST(CategoryLookup, LargeCategoryText) {
    std::string text;
    // The loop appends whole entries until the text reaches 1u << 20 = 1048576 bytes, so the last
    // entry may cross that size.
    for (int i = 0; text.size() < (1u << 20); ++i) {
        text += R"({"name_alias":"值)" + std::to_string(i) +
                R"(","pid":1000,"prop_name":"属性",)"
                R"("sort_order":1,"status":"normal","vid":)" +
                std::to_string(i) + "},";
    }
    CategoryLookup lookup(text);
    for (int i = 0; i < 50; ++i) {
        // ASSERT stops at the first wrong miss instead of reporting all fifty.
        ASSERT_EQ(lookup.search(value_pattern("缺少" + std::to_string(i), "属性")), 0u);
    }
    EXPECT_EQ(lookup.search(value_pattern("值5000", "属性")), 1u);
    EXPECT_EQ(lookup.sub_match(1, 2), ":5000");
}

}  // namespace
}  // namespace tovrel::generation
