/*
 * Checks json_parse, json_parse_prefix and json_object_after, which build JsonValue trees, and the
 * accessors used to read them. Parsing is strict: exactly one complete value, no trailing commas,
 * comments or unquoted keys, with depth and size bounded by JsonLimits. Objects keep members in
 * written order with duplicates, and numbers keep their source text. path, find and text_of read a
 * field the same way whether it arrived as a number or a string. shape renders any value
 * compactly, so each case compares a whole tree as one string.
 */
#include "core/text/json_value.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

// A compact rendering of a value, enough to compare structure, order and scalar texts.
std::string shape(const JsonValue& value) {
    // Every element and member is followed by a comma, so an empty array shows as "[]" and a
    // one-element array as "[1,]". Strings are wrapped in ' to tell them from numbers with the
    // same digits.
    switch (value.kind()) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
        case JsonKind::Number:
            return value.text();
        case JsonKind::String:
            return "'" + value.text() + "'";
        case JsonKind::Array: {
            std::string out = "[";
            for (const JsonValue& element : value.elements())
                out += shape(element) + ",";
            return out + "]";
        }
        case JsonKind::Object: {
            std::string out = "{";
            for (const JsonMember& member : value.members())
                out += member.key + "=" + shape(member.value) + ",";
            return out + "}";
        }
    }
    // Reached only if kind() returns a value that no case names.
    return "?";
}

TEST(json_value, ReadsValidTexts) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // 1e3 stays "1e3" and 2E-2 keeps its capital E: number text is never reformatted.
    const Case cases[] = {
        {"keys keep their written order", R"({"b":1,"a":2,"c":3})", "{b=1,a=2,c=3,}"},
        {"duplicate keys both kept", R"({"a":1,"a":2})", "{a=1,a=2,}"},
        {"numbers keep their text", R"([13800, -0.5, 1e3, 2E-2, 0])", "[13800,-0.5,1e3,2E-2,0,]"},
        {"escapes read", R"(["\u5E7F\u4E1C", "a\"b\\c\/", "\ud83d\ude00"])",
         "['广东','a\"b\\c/','\xF0\x9F\x98\x80',]"},
        {"literals", "[true,false,null]", "[true,false,null,]"},
        {"blanks everywhere", " \r\n\t{ \"a\" : [ ] , \"b\" : { } }\n", "{a=[],b={},}"},
        {"utf-8 kept as it is", R"({"名":"颜色分类"})", "{名='颜色分类',}"},
        {"empty string", R"("")", "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional means failure. ASSERT ends the row before *value could be read.
        const std::optional<JsonValue> value = json_parse(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(shape(*value), c.expected);
    }
}

TEST(json_value, RefusesWhatIsNotExactlyOneValue) {
    // Each text breaks one rule, and the parser must refuse the whole input rather than return
    // what it read so far.
    const char* const cases[] = {
        "",
        "{",
        "{\"a\":1,}",      // trailing comma
        "[1,]",            // trailing comma
        "{a:1}",           // unquoted key
        "{'a':1}",         // single quotes
        "[01]",            // leading zero
        "[1.]",            // no digit after the point
        "[-]",             // sign alone
        "[.5]",            // no digit before the point
        "\"a\tb\"",        // raw control character
        "\"\\x41\"",       // unknown escape
        "\"\\u12G4\"",     // bad hex
        "\"open",          // unclosed string
        "[1] [2]",         // two values
        "tru",             // cut literal
        "nul",             // cut literal
        "{\"a\" 1}",       // no colon
        "[1 2]",           // no comma
        "// comment\n{}",  // comments are no JSON
        "NaN",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json_parse(text).has_value());
    }
}

TEST(json_value, LimitsBoundDepthAndSize) {
    // With default limits, 64 nested arrays are accepted and 65 are refused.
    const std::string deep_ok = std::string(64, '[') + std::string(64, ']');
    const std::string too_deep = std::string(65, '[') + std::string(65, ']');
    EXPECT_TRUE(json_parse(deep_ok).has_value());
    EXPECT_FALSE(json_parse(too_deep).has_value());
    // Far deeper than any stack could take in recursion: refused, not crashed.
    EXPECT_FALSE(json_parse(std::string(200000, '[')).has_value());

    // max_bytes counts the whole input: "[1,2,3]" is 7 bytes and passes, while "[1,2,3,4]" is 9
    // and is refused.
    JsonLimits small;
    small.max_bytes = 8;
    EXPECT_TRUE(json_parse("[1,2,3]", small).has_value());
    EXPECT_FALSE(json_parse("[1,2,3,4]", small).has_value());
}

TEST(json_value, NumbersAndStringsReadAlike) {
    const std::optional<JsonValue> value =
        json_parse(R"({"a":{"priceMoney":"13800"},"b":{"priceMoney":13800}})");
    ASSERT_TRUE(value.has_value());
    // text_of gives "13800" both for the quoted string and for the bare number, so a reader need
    // not care which form was sent.
    EXPECT_EQ(JsonValue::text_of(value->path({"a", "priceMoney"})), "13800");
    EXPECT_EQ(JsonValue::text_of(value->path({"b", "priceMoney"})), "13800");
    // path returns nullptr both for a missing key and for a step below a scalar, and text_of turns
    // that nullptr into an empty string.
    EXPECT_EQ(value->path({"a", "missing"}), nullptr);
    EXPECT_EQ(value->path({"a", "priceMoney", "deeper"}), nullptr);
    EXPECT_EQ(JsonValue::text_of(nullptr), "");
    // Containers and null have no text.
    EXPECT_EQ(value->find("a")->text(), "");
}

TEST(json_value, PrefixReadsAValueFollowedByOtherText) {
    std::size_t end = 0;
    const std::string text = R"(  {"a":[1,{"b":"}"}]};var x = 2;)";
    // end receives the index just past the value. The } inside the string "}" does not close the
    // object, so end lands on the ';'.
    const std::optional<JsonValue> value = json_parse_prefix(text, &end);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(shape(*value), "{a=[1,{b='}',},],}");
    EXPECT_EQ(text.substr(end), ";var x = 2;");
    // With no end pointer given, an incomplete value still fails.
    EXPECT_FALSE(json_parse_prefix("{\"a\":").has_value());
}

TEST(json_value, ObjectAfterAMarker) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // "" for no value
    };
    const Case cases[] = {
        {"script assignment", "<script>var _DATA_Detail = {\"a\":1};</script>", "{a=1,}"},
        {"a mention before the assignment is passed over",
         "if (window._DATA_Detail) x(); var _DATA_Detail = {\"a\":2};", "{a=2,}"},
        {"marker absent", "var other = {\"a\":1};", ""},
        {"no object after the marker", "var _DATA_Detail = null;", ""},
        {"object cut off", "var _DATA_Detail = {\"a\":", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mention of the marker that is not followed by an object is passed over in favour of a
        // later one. When none leads to a complete object, the result is empty.
        const std::optional<JsonValue> value = json_object_after(c.text, "_DATA_Detail");
        EXPECT_EQ(value ? shape(*value) : std::string(), c.expected);
    }
}

TEST(json_value, BuildsValuesByHand) {
    // A default JsonValue renders as an object after push_member and as an array after
    // push_element.
    JsonValue object;
    object.push_member("k", JsonValue(JsonKind::String, "v"));
    JsonValue list;
    list.push_element(JsonValue(JsonKind::Number, "1"));
    object.push_member("l", list);
    EXPECT_EQ(shape(object), "{k='v',l=[1,],}");
    // A container's text stays empty whatever it is built with.
    EXPECT_EQ(JsonValue(JsonKind::Array, "x").text(), "");
}

}  // namespace
}  // namespace tovrel::text
