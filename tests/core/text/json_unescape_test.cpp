#include "core/text/json_unescape.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

TEST(json_unescape, Cases) {
    struct Case {
        const char* name;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        // The stock service's own form of a shipping city.
        {"escaped chinese", R"(\u5E7F\u4E1C\u6C55\u5934)", "广东汕头"},
        {"lower-case hex", R"(\u5e7f\u4e1c)", "广东"},
        {"surrogate pair", R"(\ud83d\ude00!)", "\xF0\x9F\x98\x80!"},
        {"lone high surrogate", R"(\ud83dx)", "\xEF\xBF\xBDx"},
        {"lone low surrogate", R"(\ude00)", "\xEF\xBF\xBD"},
        {"slash quote backslash", R"(\/\/a\"b\\c)", R"(//a"b\c)"},
        {"control escapes", R"(a\nb\tc\r\b\f)", "a\nb\tc\r\b\f"},
        {"unknown escape kept", R"(a\qb)", R"(a\qb)"},
        {"short unicode escape kept", R"(\u5E7)", R"(\u5E7)"},
        {"bad hex kept", R"(\u5G7F)", R"(\u5G7F)"},
        {"trailing backslash kept", "ab\\", "ab\\"},
        {"escaped backslash before u", R"(\\u5E7F)", R"(\u5E7F)"},
        {"plain text untouched", "浙江杭州", "浙江杭州"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(json_unescape(c.value), c.expected);
    }
}

}  // namespace
}  // namespace tovrel::text
