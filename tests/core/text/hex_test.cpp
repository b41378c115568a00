/*
 * Checks the hex digit tables and append_percent_encoded. The function appends to an existing
 * string and lets a caller's predicate choose, by byte and by position, which bytes become %
 * followed by two upper-case hex digits.
 */
#include "core/text/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrel::text {
namespace {

TEST(Hex, Tables) {
    EXPECT_EQ(std::string(kHexUpper), "0123456789ABCDEF");
    EXPECT_EQ(std::string(kHexLower), "0123456789abcdef");
}

TEST(PercentEncoding, ChosenBytesOnly) {
    struct Case {
        const char* name;
        std::string text;
        // A plain function pointer: the lambdas below capture nothing, so they convert to it.
        bool (*escape)(char, std::size_t);
        const char* expected;
    };
    const auto unreserved_only = [](char c, std::size_t) { return !is_unreserved(c); };
    const auto blanks = [](char c, std::size_t) { return c == ' '; };
    // The index passed to the predicate is the byte's position in text, not in out. The "prefix:"
    // already in out does not shift it, so only the second colon is encoded.
    const auto not_first = [](char, std::size_t i) { return i > 0; };
    const Case cases[] = {
        {"digits stay", "50012345", unreserved_only, "50012345"},
        {"the unreserved marks stay", "a-b.c_d~E", unreserved_only, "a-b.c_d~E"},
        {"query marks are encoded", "1&x=2 3", unreserved_only, "1%26x%3D2%203"},
        {"bytes above 0x7F upper-case", "\xE4\xB8\xAD", unreserved_only, "%E4%B8%AD"},
        {"a NUL byte", std::string("a\0b", 3), unreserved_only, "a%00b"},
        {"only blanks", "a b&c", blanks, "a%20b&c"},
        {"by position", "::", not_first, ":%3A"},
        {"empty", "", unreserved_only, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // out starts non-empty to show that the encoder appends and never clears.
        std::string out = "prefix:";
        append_percent_encoded(out, c.text, c.escape);
        EXPECT_EQ(out, std::string("prefix:") + c.expected);
    }
}

}  // namespace
}  // namespace tovrel::text
