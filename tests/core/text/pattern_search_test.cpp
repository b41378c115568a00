/*
 * Checks PatternReplace(text, pattern, replacement) and PatternSearchAll(pattern, text) against
 * fixed cases. Note that the two take their text and pattern in opposite order. In both, matching
 * ignores case, a dot also matches line breaks, and multi-byte text is handled whole.
 * PatternReplace inserts the replacement exactly as typed. When the pattern is invalid or the
 * search runs away, both give up quietly: PatternReplace returns the text unchanged and
 * PatternSearchAll returns no matches. Neither throws.
 */
#include "core/text/pattern_search.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

// One table row. name goes to SCOPED_TRACE, so a failing row is reported by name rather than by
// index.
struct ReplaceCase {
    const char* name;
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
};

// In "abbr is not a link" the opening <abbr> is still removed, because .+? takes "bbr" before the
// >. Only </abbr> stays, since </a> needs a > right after the a. In "negative pairs" only "-1:-2;"
// fits both signed halves, so "9:1::" and "20:3;" remain.
TEST(PatternReplaceTest, Cases) {
    const ReplaceCase cases[] = {
        {"tables removed", R"(x<table class="t">a</table>y<TABLE>b</TABLE>z)",
         R"(<TABLE[\s>][\s\S]*?</TABLE>)", "", "xyz"},
        {"links unwrapped", R"(<a href="u">go</a>)", "<a(.+?)>|</a>", "", "go"},
        {"abbr is not a link", "<abbr>t</abbr>", "<a(.+?)>|</a>", "", "t</abbr>"},
        {"negative pairs", "9:1::-1:-2;20:3;", R"(-\d*?:-\d*?;)", "", "9:1::20:3;"},
        {"$1 stays as typed", "abc", "(b)", "$1", "a$1c"},
        {"backslash stays as typed", "abc", "b", "\\", "a\\c"},
        {"& and $& stay as typed", "abc", "b", "&$&", "a&$&c"},
        {"dot crosses lines", "<p>a\r\nb</p>", "<p>.*</p>", "P", "P"},
        {"case ignored", "xABx", "ab", "-", "x-x"},
        {"Chinese", "价格12元，价格3元", R"(价格\d+元)", "价", "价，价"},
        {"no match", "plain", "zz", "y", "plain"},
        {"invalid pattern", "a(b", "(b", "x", "a(b"},
        {"invalid UTF-8 kept",
         "\xFF"
         "a\xC3",
         "a", "b",
         "\xFF"
         "b\xC3"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PatternReplace(c.text, c.pattern, c.replacement), c.expected);
    }
}

// Each PatternMatch holds the whole match followed by every group in order. A group that took no
// part in the match is an empty string, as in the <hr> match, whose first group is empty.
TEST(PatternSearchAllTest, GivesEveryMatchWithItsGroups) {
    const auto matches =
        PatternSearchAll(R"(<li>(.*?)</li>|(<hr>))", "<LI>a\nb</li><hr><li>中</li>");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0], (PatternMatch{"<LI>a\nb</li>", "a\nb", ""}));
    EXPECT_EQ(matches[1], (PatternMatch{"<hr>", "", "<hr>"}));
    EXPECT_EQ(matches[2], (PatternMatch{"<li>中</li>", "中", ""}));
}

// An empty match must still move the search forward. Here "x*" matches empty before 'a', before
// 'b' and at the end, which gives 3 matches instead of an endless loop.
TEST(PatternSearchAllTest, EmptyMatchesAdvance) {
    EXPECT_EQ(PatternSearchAll("x*", "ab").size(), 3u);
}

TEST(PatternSearchAllTest, FailuresFindNothing) {
    EXPECT_TRUE(PatternSearchAll("(a", "(a").empty());
    EXPECT_TRUE(PatternSearchAll("[", "[").empty());
    // Twice: the failed pattern must not be remembered as something usable.
    EXPECT_TRUE(PatternSearchAll("(a", "(a").empty());
}

// The nested + over 3000 'a's with no 'b', ending in '!', gives a backtracking search a huge
// number of ways to try. The functions must stop, find nothing and leave the text as it was,
// rather than throw.
TEST(PatternSearchAllTest, ARunawaySearchEndsWithoutThrowing) {
    const std::string text = std::string(3'000, 'a') + "!";
    const std::string pattern = R"((a+)+b|(\w+\s?)*$)";
    EXPECT_NO_THROW({
        const auto matches = PatternSearchAll(pattern, text);
        EXPECT_TRUE(matches.empty());
    });
    EXPECT_NO_THROW(EXPECT_EQ(PatternReplace(text, pattern, ""), text));
}

}  // namespace
}  // namespace tovrel::text
