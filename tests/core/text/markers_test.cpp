/*
 * Checks the marker-based cutters. TextBetween and TextBefore take a start counted in GBK bytes
 * from 1, although the text is UTF-8. They match only on whole characters, and they read the word
 * #引号 in a marker as a double quote. TextBetween always ignores ASCII case; TextBefore does so
 * only on request. TextBetweenOpen treats an empty marker as an open end and takes #引号 literally.
 * find_ignore_case works with 0-based offsets, and TextByteLength gives the GBK size that start
 * positions count against.
 */
#include "core/text/markers.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

// start counts GBK bytes from 1. Rows pass it explicitly because TextBetween is also called
// without it below.
struct BetweenCase {
    const char* name;
    std::string text, left, right;
    std::size_t start;
    std::string expected;
};

TEST(TextBetween, Cases) {
    // A missing marker on either side gives empty, the same as an empty cut. The right marker is
    // searched only after the left one, so a </p> before <p> is ignored.
    const BetweenCase cases[] = {
        {"plain", "ab<p>x</p>y", "<p>", "</p>", 1, "x"},
        {"left marker case ignored", "ab<p>x</p>y", "<P>", "</p>", 1, "x"},
        {"right marker case ignored", "ab<p>x</P>y", "<p>", "</p>", 1, "x"},
        {"text case ignored", "TITLE:\"Abc\"", "title:#引号", "#引号", 1, "Abc"},
        {"quote word in both markers", "a\"b\"c", "#引号", "#引号", 1, "b"},
        {"right missing gives empty", "ab<p>xyz", "<p>", "</p>", 1, ""},
        {"left missing gives empty", "abx</p>", "<p>", "</p>", 1, ""},
        {"empty between present markers", "x<p></p>", "<p>", "</p>", 1, ""},
        {"right searched after left", "</p>a<p>b</p>", "<p>", "</p>", 1, "b"},
        {"first left wins", "<p>1</p><p>2</p>", "<p>", "</p>", 1, "1"},
        {"chinese markers", "标题：连衣裙；价格", "标题：", "；", 1, "连衣裙"},
        {"non-ascii letters not folded", "ÄB", "ä", "", 1, ""},
        // Positions are GBK bytes: 中文 takes bytes 1-4, the first <p> starts at byte 5.
        {"start at the first marker", "中文<p>a</p><p>b</p>", "<p>", "</p>", 5, "a"},
        {"start just after it", "中文<p>a</p><p>b</p>", "<p>", "</p>", 6, "b"},
        {"start inside a chinese character", "中文<p>a</p>", "<p>", "</p>", 2, "a"},
        {"start zero means one", "<p>a</p>", "<p>", "</p>", 0, "a"},
        {"start past the end", "<p>a</p>", "<p>", "</p>", 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start), c.expected);
    }
}

TEST(TextBetween, StartPositionCountsGbkBytesAfterChinesePrefix) {
    // 2500 Chinese characters fill the first 5000 GBK bytes (7500 UTF-8 bytes).
    std::string page;
    for (int i = 0; i < 2500; ++i)
        page += "中";
    // early is 14 ASCII bytes, so in early+page+late the page fills bytes 15–5014. Start 5000
    // lands inside the page and skips the early title.
    const std::string early = "title\":\"early\"";
    const std::string late = "title\":\"late\"";
    EXPECT_EQ(TextBetween(early + page + late, "title#引号:#引号", "#引号", 5000), "late");
    // In page+late the late title starts at byte 5001. Start 5002 begins one byte into it and
    // misses the left marker.
    EXPECT_EQ(TextBetween(page + late, "title#引号:#引号", "#引号", 5001), "late");
    EXPECT_EQ(TextBetween(page + late, "title#引号:#引号", "#引号", 5002), "");
    // Byte 5000 is the second half of the last 中: the search starts after that character.
    EXPECT_EQ(TextBetween(page + late, "title#引号:#引号", "#引号", 5000), "late");
    // 4999 is the first byte of the last 中, a character boundary, so the search covers that
    // character and still reaches late.
    EXPECT_EQ(TextBetween(page + late, "title#引号:#引号", "#引号", 4999), "late");
}

TEST(TextBetween, NeverMatchesInsideACharacter) {
    // 中 is E4 B8 AD; a marker made of its tail bytes must not be found in it.
    EXPECT_EQ(TextBetween("中x", "\xB8\xAD", "x"), "");
    EXPECT_EQ(find_ignore_case("中", "\xB8"), std::string_view::npos);
    EXPECT_EQ(find_ignore_case("中", "\xE4\xB8"), std::string_view::npos);
    // Here "\xAD" is only the last byte of 中, so TextBefore finds no marker and returns empty.
    EXPECT_EQ(TextBefore("a中b", "\xAD"), "");
}

struct BeforeCase {
    const char* name;
    std::string text, marker;
    std::size_t start;
    bool ignore_case;
    std::string expected;
};

// TextBefore returns the text before the first marker at or after start. In "价;格;", 价 is bytes 1–2
// and ; is byte 3, so start 4 skips that ; and stops at the one in byte 6, giving "价;格". A marker
// at byte 1 also gives empty, the same as a missing marker.
TEST(TextBefore, Cases) {
    const BeforeCase cases[] = {
        {"first marker", "1627207:28320", ":", 1, false, "1627207"},
        {"missing marker", "abc", ":", 1, false, ""},
        {"marker at start", ":abc", ":", 1, false, ""},
        {"start skips the first", "a:b:c", ":", 3, false, "a:b"},
        {"start below one means one", "a:b", ":", 0, false, "a"},
        {"case respected by default", "abXcd", "x", 1, false, ""},
        {"case ignored on request", "abXcd", "x", 1, true, "ab"},
        {"chinese before", "价格;x", ";", 1, false, "价格"},
        {"start after chinese", "价;格;", ";", 4, false, "价;格"},
        {"quote word", "a\"b", "#引号", 1, false, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBefore(c.text, c.marker, c.start, c.ignore_case), c.expected);
    }
}

TEST(TextByteLength, CountsGbkBytes) {
    EXPECT_EQ(TextByteLength(""), 0u);
    EXPECT_EQ(TextByteLength("abc"), 3u);
    // 中 counts two GBK bytes, although it takes three in UTF-8.
    EXPECT_EQ(TextByteLength("中a"), 3u);
}

struct OpenCase {
    const char* name;
    std::string text, left, right, expected;
};

// An empty left marker starts at the beginning and an empty right marker runs to the end. A
// non-empty marker that is absent, or a right marker found only before the left one, still gives
// empty. The first = wins in "k=v; path=/".
TEST(TextBetweenOpen, Cases) {
    const OpenCase cases[] = {
        {"both markers", "k=v; path=/", "=", ";", "v"},
        {"left empty", "k=v; path=/", "", ";", "k=v"},
        {"right empty", "k=v; path=/", "path=", "", "/"},
        {"left missing", "k=v", "x", ";", ""},
        {"right missing after left", "k=v", "=", ";", ""},
        {"right only before left", ";k=v", "=", ";", ""},
        {"left empty right missing", "k=v", "", ";", ""},
        {"right empty left missing", "k=v", "x", "", ""},
        {"case respected", "Path=/", "path=", "", ""},
        {"quote word is literal", "a\"b\"", "#引号", "#引号", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBetweenOpen(c.text, c.left, c.right), c.expected);
    }
}

struct AfterLastCase {
    const char* name;
    std::string text, marker;
    bool ignore_case;
    std::string expected;
};

// The text after the last whole marker is returned. With case ignored, "aXbxc" is cut at the
// lower-case x, giving "c". An empty marker gives empty rather than the whole text.
TEST(TextAfterLast, Cases) {
    const AfterLastCase cases[] = {
        {"last slash", "1/25", "/", false, "25"},
        {"no marker", "25", "/", false, ""},
        {"several", "a/b/c", "/", false, "c"},
        {"marker at end", "a/", "/", false, ""},
        {"pid vid", "1627207:28320", ":", false, "28320"},
        {"case respected", "aXbxc", "X", false, "bxc"},
        {"case ignored", "aXbxc", "X", true, "c"},
        {"longer marker", "a--b--c", "--", false, "c"},
        {"empty marker", "abc", "", false, ""},
        {"chinese", "颜色:红色", ":", false, "红色"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAfterLast(c.text, c.marker, c.ignore_case), c.expected);
    }
}

TEST(FindIgnoreCase, Cases) {
    constexpr auto npos = std::string_view::npos;
    EXPECT_EQ(find_ignore_case("Hello World", "world"), 6u);
    EXPECT_EQ(find_ignore_case("Hello World", "WORLD"), 6u);
    EXPECT_EQ(find_ignore_case("hello", "x"), npos);
    EXPECT_EQ(find_ignore_case("aAaA", "aa", 1), 1u);
    // Only one byte remains from offset 3, too few for "aa".
    EXPECT_EQ(find_ignore_case("aAaA", "aa", 3), npos);
    // An empty needle is found at the start offset itself, but any start past the size gives npos.
    EXPECT_EQ(find_ignore_case("abc", "", 2), 2u);
    EXPECT_EQ(find_ignore_case("abc", "a", 4), npos);
    EXPECT_EQ(find_ignore_case("ab", "abc"), npos);
    EXPECT_EQ(find_ignore_case("xx<P>", "<p>"), 2u);
    EXPECT_EQ(find_ignore_case("Bb bB", "bb ", 0), 0u);
    // Candidates of one case must not hide a later match of the other case.
    EXPECT_EQ(find_ignore_case("ax aY Ay", "ay"), 3u);
    EXPECT_EQ(find_ignore_case("AyAx ay", "ax"), 2u);
    // The match sits at the very end of 300000 identical bytes, so the search must run the full
    // length and report offset 300000.
    std::string big(300000, 'x');
    big += "</HTML>";
    EXPECT_EQ(find_ignore_case(big, "</html>"), 300000u);
}

// ascii_lower changes only A–Z, leaving Chinese and Ä as they are. trim strips space, tab, CR and
// LF from both ends, but not U+3000.
TEST(MarkerHelpers, LowerAndTrim) {
    EXPECT_EQ(ascii_lower("AbC中Ä"), "abc中Ä");
    EXPECT_EQ(trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(trim(" \r\n\t"), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("\xE3\x80\x80x"), "\xE3\x80\x80x");  // a full-width blank is kept
}

}  // namespace
}  // namespace tovrel::text
