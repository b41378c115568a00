/*
 * Checks the conversions between UTF-8 strings and GBK bytes, and the gbk:: helpers that count GBK
 * bytes, cut by them, map byte offsets and switch printable ASCII to and from full width. The
 * decoder puts one U+FFFD in place of a malformed or cut-off GBK sequence, and it reads again on
 * its own any ASCII byte that failed as a trail byte. The encoder writes '?' for a character GBK
 * lacks and for malformed UTF-8, and it stops at the first NUL. Several tests require
 * gbk::byte_length to equal the size of Utf8ToGbk's output, so the two must change together.
 */
#include "core/text/codepage.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

using namespace std::string_literals;

// The UTF-8 bytes of U+FFFD, which GbkToUtf8 and sanitize_utf8 put in place of each bad sequence.
const std::string kFffd = "\xEF\xBF\xBD";

// The name goes to SCOPED_TRACE so a failure shows its row. Rows holding a NUL need the s suffix,
// because a plain literal converted to std::string stops at the first zero byte.
struct DecodeCase {
    const char* name;
    std::string gbk;
    std::string utf8;
};

TEST(GbkToUtf8, Cases) {
    // Worked example for "broken four-byte shape": 0x81 followed by the digit 0x30 starts the
    // four-byte form, the third byte 'x' breaks it, and the result is one U+FFFD followed by "0x"
    // read again as ASCII. Compare "lead before blank", where the bad trail byte is the blank
    // itself.
    const DecodeCase cases[] = {
        {"empty", "", ""},
        // The program's strings carry no terminating zero byte, unlike the old byte arrays.
        {"ascii without trailing zero", "a", "a"},
        {"nul bytes kept", "a\0b"s, "a\0b"s},
        {"chinese", "\xD6\xD0\xCE\xC4", "中文"},
        {"full-width punctuation", "\xA3\xA8\xA3\xA9\xA1\xA2", "（）、"},
        {"lone 0x80 is the euro sign", "\x80", "€"},
        {"euro between text", "1\x80x", "1€x"},
        {"gb18030 two-byte euro", "\xA2\xE3", "€"},
        {"user-defined area", "\xAA\xA1", "\xEE\x80\x80"},  // U+E000
        {"four-byte gb18030", "\x81\x30\x81\x30", "\xC2\x80"},
        {"truncated at end", "a\xD6", "a" + kFffd},
        {"truncated after chinese", "\xD6\xD0\xCE", "中" + kFffd},
        {"0xFF",
         "a\xFF"
         "b",
         "a" + kFffd + "b"},
        // A bad second byte that is ASCII is read again on its own: no quote is swallowed.
        {"lead before blank", "\x81 x", kFffd + " x"},
        {"lead before quote", "\xD6\"", kFffd + "\""},
        {"lead before DEL", "\xD6\x7F", kFffd + "\x7F"},
        {"broken four-byte shape", "\x81\x30x", kFffd + "0x"},
        {"trail byte range mixed with ascii",
         "\xD6\xD0"
         "A\xCE\xC4"
         "b",
         "中A文b"},
    };
    // EXPECT_EQ does not stop the test, so every row runs and each failure carries its row name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    }
}

// The same shape is reused by the sanitize_utf8 test, where the gbk field holds the expected UTF-8
// output instead of GBK bytes.
struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string gbk;
};

TEST(Utf8ToGbk, Cases) {
    // A cut-off three-byte start gives a single '?' ("\xE4\xB8" becomes "?"), and an ASCII byte
    // after it is kept. Overlong and surrogate forms give one '?' per byte. Anything after a NUL,
    // even valid Chinese, is dropped.
    const EncodeCase cases[] = {
        {"empty", "", ""},
        {"ascii", "abc<p>\r\n", "abc<p>\r\n"},
        {"chinese", "中文", "\xD6\xD0\xCE\xC4"},
        {"euro is 0x80", "€", "\x80"},
        {"stops at the first nul", "ab\0中"s, "ab"},
        {"nul first", "\0x"s, ""},
        {"hangul lacks in gbk", "한", "?"},
        {"yen sign lacks in gbk", "¥5", "?5"},
        {"outside the bmp", "a😀b", "a?b"},
        {"private use area", "\xEE\x80\x80", "\xAA\xA1"},
        {"invalid byte",
         "a\xFF"
         "b",
         "a?b"},
        {"truncated sequence", "\xE4\xB8", "?"},
        {"truncated then ascii", "\xE4\xB8x", "?x"},
        {"lone continuation bytes", "\x80\x80", "??"},
        {"overlong", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
    }
}

TEST(Codepage, ChineseRoundTrip) {
    const std::string text =
        "宝贝标题：2015新款女装 连衣裙（红色）；价格￥128.00元\r\n颜色分类:黑色";
    const std::string gbk = Utf8ToGbk(text);
    // byte_length predicts the encoded size without encoding: two bytes for each Chinese or
    // full-width character and one for each ASCII byte.
    EXPECT_EQ(gbk.size(), gbk::byte_length(text));
    EXPECT_EQ(GbkToUtf8(gbk), text);
}

// The 5000 rows mix ASCII markup with Chinese throughout, so both directions are checked on a long
// input as well as on short strings.
TEST(Codepage, LongMixedPageRoundTrip) {
    std::string page;
    for (int i = 0; i < 5000; ++i)
        page += "<div class=\"price\" data-id=\"" + std::to_string(i) + "\">价格：128元</div>\n";
    const std::string gbk = Utf8ToGbk(page);
    EXPECT_EQ(gbk.size(), gbk::byte_length(page));
    EXPECT_EQ(GbkToUtf8(gbk), page);
}

// Covers every lead byte 0x81–0xFE with every trail byte 0x40–0xFE, 126 × 191 = 24066 pairs,
// including trail 0x7F, which is not a GBK trail byte. ASSERT stops at the first failure, so one
// broken code does not flood the output.
TEST(Codepage, EveryDoubleByteCodeDecodesToValidUtf8) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = GbkToUtf8(gbk);
            // sanitize_utf8 leaves valid UTF-8 unchanged, so equality means the decoder produced
            // no bad sequence. Lead and trail are printed as decimal ints.
            ASSERT_EQ(sanitize_utf8(utf8), utf8) << lead << " " << trail;
            // Whatever comes back out has the length the byte count promises.
            ASSERT_EQ(Utf8ToGbk(utf8).size(), gbk::byte_length(utf8));
        }
    }
}

// Four threads each decode the same bytes 500 times, and every result must be exact, so no call
// may disturb another running at the same time.
TEST(Codepage, DecodersWorkOnSeveralThreads) {
    const std::string gbk = Utf8ToGbk("多线程解码测试 abc 中文");
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, and the slots are read after join, so the counters
    // need no lock.
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            int good = 0;
            for (int i = 0; i < 500; ++i)
                good += GbkToUtf8(gbk) == "多线程解码测试 abc 中文";
            ok[t] = good;
        });
    }
    for (auto& th : threads)
        th.join();
    for (int good : ok)
        EXPECT_EQ(good, 500);
}

// Like the encoder, sanitize_utf8 stops at NUL. An overlong pair gives two U+FFFD, while the
// cut-off "\xE6\x96" gives one. Here the field named gbk holds the expected UTF-8.
TEST(sanitize_utf8, Cases) {
    const EncodeCase cases[] = {
        {"valid kept", "中文 abc", "中文 abc"},
        {"stops at nul", "ab\0cd"s, "ab"},
        {"invalid byte",
         "a\xFF"
         "b",
         "a" + kFffd + "b"},
        {"truncated", "中\xE6\x96", "中" + kFffd},
        {"overlong", "\xC0\xAF", kFffd + kFffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sanitize_utf8(c.utf8), c.gbk);
    }
}

struct LengthCase {
    const char* name;
    std::string utf8;
    std::size_t bytes;
};

// Worked counts: "a中b" is 1 + 2 + 1 = 4. € counts one because it encodes to the single byte 0x80.
// 한 and the emoji count one each for the '?' that replaces them.
TEST(GbkByteLength, Cases) {
    const LengthCase cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"chinese counts two", "中文", 4},
        {"mixed", "a中b", 4},
        {"euro counts one", "€", 1},
        {"missing character counts one", "한", 1},
        {"four-byte gb18030 character is not gbk", "😀", 1},
        {"invalid byte counts one", "\xFF", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk::byte_length(c.utf8), c.bytes);
        // Ties each count to the real encoded size, so byte_length and Utf8ToGbk cannot drift
        // apart.
        EXPECT_EQ(gbk::byte_length(c.utf8), Utf8ToGbk(c.utf8).size());
    }
}

struct PrefixCase {
    const char* name;
    std::string utf8;
    std::size_t max;
    std::string prefix;
};

// prefix keeps whole characters within max GBK bytes. With 3 bytes, "中文" keeps only 中, since 文
// would end at byte 4. Ten Chinese characters are 20 bytes, so 16 keeps the first eight.
TEST(GbkPrefix, NeverSplitsACharacter) {
    const PrefixCase cases[] = {
        {"zero", "中文", 0, ""},
        {"half a character", "中文", 1, ""},
        {"one character", "中文", 2, "中"},
        {"one and a half", "中文", 3, "中"},
        {"all", "中文", 4, "中文"},
        {"more than all", "中文", 100, "中文"},
        {"ascii before chinese", "ab中", 3, "ab"},
        {"sixteen bytes", "一二三四五六七八九十", 16, "一二三四五六七八"},
        {"missing character counts one", "한a", 2, "한a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk::prefix(c.utf8, c.max), c.prefix);
    }
}

// utf8_offset turns a GBK byte offset into a UTF-8 byte offset. An offset inside a character moves
// on to the next character, and an offset past the end gives the full UTF-8 length.
TEST(GbkUtf8Offset, MapsGbkOffsets) {
    const std::string text = "中文ab";  // GBK: 2 + 2 + 1 + 1 bytes; UTF-8: 3 + 3 + 1 + 1
    EXPECT_EQ(gbk::utf8_offset(text, 0), 0u);
    EXPECT_EQ(gbk::utf8_offset(text, 1), 3u);  // inside 中: the next whole character
    EXPECT_EQ(gbk::utf8_offset(text, 2), 3u);
    EXPECT_EQ(gbk::utf8_offset(text, 4), 6u);
    EXPECT_EQ(gbk::utf8_offset(text, 5), 7u);
    EXPECT_EQ(gbk::utf8_offset(text, 6), 8u);
    // 1000 is clamped to 8, the UTF-8 size of the whole text. An empty text gives 0 for any
    // offset.
    EXPECT_EQ(gbk::utf8_offset(text, 1000), 8u);
    EXPECT_EQ(gbk::utf8_offset("", 3), 0u);
}

// to_full_width maps printable ASCII to full-width forms, with the blank becoming U+3000, and
// leaves other characters alone. to_half_width undoes only those forms, so 。 stays as it is.
TEST(GbkWidth, FullAndHalfWidth) {
    EXPECT_EQ(gbk::to_full_width("a B!~"), "ａ　Ｂ！～");
    EXPECT_EQ(gbk::to_full_width("中1"), "中１");
    EXPECT_EQ(gbk::to_half_width("ａ　Ｂ！～"), "a B!~");
    EXPECT_EQ(gbk::to_half_width("中，１x。"), "中,1x。");  // U+3002 has no half-width form here
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c)
        ascii += c;
    // Every byte from 0x20 to 0x7E survives the round trip. In the check below, the 17 letters
    // become 17 two-byte full-width characters (34 GBK bytes). prefix keeps the 8 that fit in 16
    // bytes, and half width turns them back into abcdefgh.
    EXPECT_EQ(gbk::to_half_width(gbk::to_full_width(ascii)), ascii);
    // The alias rule: full width, 16 bytes, back to half width.
    EXPECT_EQ(gbk::to_half_width(gbk::prefix(gbk::to_full_width("abcdefghijklmnopq"), 16)),
              "abcdefgh");
}

}  // namespace
}  // namespace tovrel::text
