/*
 * Checks split at a single character and at a separator string. n separators always give n+1
 * pieces, so empty text is one empty piece and empty pieces at either end or between separators
 * are kept. split returns string_views, which owned copies into strings for comparison.
 */
#include "core/text/split.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

// The views point into c.text, which outlives this call within each loop pass. Copying them lets
// EXPECT_EQ compare against a vector of strings.
std::vector<std::string> owned(const std::vector<std::string_view>& pieces) {
    return {pieces.begin(), pieces.end()};
}

TEST(Split, AtOneCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty text is one empty piece", "", {""}},
        {"no separator", "abc", {"abc"}},
        {"empty pieces kept", ";a;;b;", {"", "a", "", "b", ""}},
        {"separator alone", ";", {"", ""}},
        {"multi-byte characters pass whole", "浙江;杭州", {"浙江", "杭州"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(owned(split(c.text, ';')), c.expected);
    }
}

TEST(Split, AtSeveralCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string separator;
        std::vector<std::string> expected;
    };
    // With "aaa" and separator "aa", the scan takes the first two 'a's as the separator and does
    // not look for overlaps. That leaves "" before it and "a" after it.
    const Case cases[] = {
        {"empty text", "", "\",\"", {""}},
        {"fragments", "a\",\"b\",\"", "\",\"", {"a", "b", ""}},
        {"left to right without overlap", "aaa", "aa", {"", "a"}},
        {"half a separator is text", "a\",b", "\",\"", {"a\",b"}},
        {"empty separator keeps the text whole", "a,b", "", {"a,b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit string_view picks the separator-string overload of split, not the
        // single-character one.
        EXPECT_EQ(owned(split(c.text, std::string_view(c.separator))), c.expected);
    }
}

}  // namespace
}  // namespace tovrel::text
