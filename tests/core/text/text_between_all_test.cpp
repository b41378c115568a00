/*
 * Checks TextBetweenAll, which returns every piece of text between a left and a right marker, in
 * order. Markers match ignoring case, and ? * + in a marker are literal while a dot matches any
 * character. A piece may hold a CR but not cross a line feed. A marker such as "(" finds nothing
 * even when the text contains it.
 */
#include "core/text/text_between_all.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

struct Case {
    const char* name;
    std::string text;
    std::string left;
    std::string right;
    std::vector<std::string> expected;
};

// In "a dot matches any character" the '-' in the text fits the marker's '.'. The right marker
// follows at once, so the one piece found is empty.
TEST(TextBetweenAllTest, Cases) {
    const Case cases[] = {
        {"picture tags",
         R"(<img data-src="//a/1.jpg_50x50.jpg"><img data-src="//a/2.jpg_50x50.jpg">)",
         R"(<img data-src=")",
         "_50x50.jpg",
         {"//a/1.jpg", "//a/2.jpg"}},
        {"markers on different lines", "<b>one\ntwo</b>", "<b>", "</b>", {}},
        {"CR inside is kept", "<b>a\rb</b>", "<b>", "</b>", {"a\rb"}},
        {"case ignored", "<LI>x</li><li>y</LI>", "<li>", "</li>", {"x", "y"}},
        {"? * + are literal", "a?b*c+<1>a?b*c+<2>", "a?b*c+<", ">", {"1", "2"}},
        {"a dot matches any character", "_50x50-jpg!", "_50x50.jpg", "!", {""}},
        {"Chinese", "【颜色：红】【颜色：蓝】", "颜色：", "】", {"红", "蓝"}},
        {"a marker that cannot be built", "(a)x", "(", "x", {}},
        {"nothing to find", "abc", "<", ">", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBetweenAll(c.text, c.left, c.right), c.expected);
    }
}

}  // namespace
}  // namespace tovrel::text
