/*
 * Checks Md5Hex, ShortMd5, rc4 and the hex helpers against fixed outputs. rc4 with the same key
 * undoes itself, so each vector is checked in both directions, and hex_upper and hex_decode
 * connect the raw bytes to the readable expected strings.
 */
#include "core/text/digest.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

using namespace std::string_literals;

struct Md5Case {
    const char* name;
    std::string input, md5;
};

TEST(Md5Hex, KnownDigests) {
    const Md5Case cases[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"rfc 1321 alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"nul byte counts", "\0"s, "93b885adfe0da089cdf634904fd59f71"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Md5Hex(c.input), c.md5);
    }
}

// ShortMd5 is the middle 16 of the 32 hex digits. For "abc" it drops the first 8 (90015098) and
// the last 8 (28e17f72) of the full digest.
TEST(ShortMd5, MiddleSixteenDigits) {
    EXPECT_EQ(ShortMd5("abc"), "3cd24fb0d6963f7d");
    EXPECT_EQ(ShortMd5(""), "8f00b204e9800998");
}

struct Rc4Case {
    const char* name;
    std::string key, plain, cipher_hex;
};

TEST(rc4, KnownVectors) {
    const Rc4Case cases[] = {
        {"Key", "Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "Wiki", "pedia", "1021BF0420"},
        {"Secret", "Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ciphertext is decrypted twice: once as the bytes just produced and once as decoded
        // from the expected hex.
        const std::string cipher = rc4(c.key, c.plain);
        EXPECT_EQ(hex_upper(cipher), c.cipher_hex);
        EXPECT_EQ(rc4(c.key, cipher), c.plain);
        EXPECT_EQ(rc4(c.key, hex_decode(c.cipher_hex)), c.plain);
    }
}

// An empty key gives an empty result rather than the data unchanged. A 300-byte key and a NUL
// inside the data still round trip.
TEST(rc4, EdgeCases) {
    EXPECT_EQ(rc4("", "data"), "");
    EXPECT_EQ(rc4("key", ""), "");
    const std::string long_key(300, 'k');
    const std::string data = "some data\0with a nul"s;
    EXPECT_EQ(rc4(long_key, rc4(long_key, data)), data);
}

// hex_decode accepts either letter case, but it returns an empty string for any odd length or any
// non-hex character instead of decoding part of the input.
TEST(Hex, UpperAndDecode) {
    EXPECT_EQ(hex_upper(""), "");
    EXPECT_EQ(hex_upper("\x00\x0f\xab\xff"s), "000FABFF");
    EXPECT_EQ(hex_decode("000FABFF"), "\x00\x0f\xab\xff"s);
    EXPECT_EQ(hex_decode("000fabff"), "\x00\x0f\xab\xff"s);
    EXPECT_EQ(hex_decode(""), "");
    EXPECT_EQ(hex_decode("ABC"), "");   // odd length
    EXPECT_EQ(hex_decode("0G"), "");    // not hexadecimal
    EXPECT_EQ(hex_decode("0 1F"), "");  // a blank is not hexadecimal either
}

}  // namespace
}  // namespace tovrel::text
