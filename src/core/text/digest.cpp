/*
 * Hashing, RC4 and hexadecimal helpers over OpenSSL. Md5Hex digests through EVP and formats the
 * result with the local hex routine, ShortMd5 cuts out the middle of that text, rc4 runs the
 * low-level cipher, and hex_upper and hex_decode convert between bytes and digits.
 */
#include "core/text/digest.h"

#include <openssl/evp.h>
#include <openssl/rc4.h>

#include "core/text/hex.h"

namespace tovrel::text {
namespace {

// Each byte gives two digits, high nibble first; with lower-case digits, 0xA7 gives "a7". The
// digit table must hold 16 characters.
std::string hex(std::string_view bytes, const char* digits) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

// -1 marks a character that is not a hexadecimal digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // When the digest fails the result is "", and ShortMd5 then gives "" as well.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
        return {};
    return hex(std::string_view(reinterpret_cast<const char*>(digest), size), kHexLower);
}

std::string ShortMd5(std::string_view bytes) {
    const std::string full = Md5Hex(bytes);
    // Any result that is not exactly 32 digits, such as the empty one from a failed digest, gives
    // "".
    return full.size() == 32 ? full.substr(8, 16) : std::string();
}

std::string rc4(std::string_view key, std::string_view data) {
    if (key.empty())
        return {};
    // RC4 output is as long as its input, so out is sized to data before the call fills it.
    std::string out(data.size(), '\0');
    // RC4 sits in OpenSSL 3's legacy provider for EVP; the low-level routines still work
    // without loading it, they are only marked deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    RC4_KEY schedule;
    // RC4_set_key takes at most 256 key bytes into account, as RC4 itself does.
    RC4_set_key(&schedule, static_cast<int>(key.size() > 256 ? 256 : key.size()),
                reinterpret_cast<const unsigned char*>(key.data()));
    RC4(&schedule, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
        reinterpret_cast<unsigned char*>(out.data()));
#pragma GCC diagnostic pop
    return out;
}

std::string hex_upper(std::string_view bytes) {
    return hex(bytes, kHexUpper);
}

std::string hex_decode(std::string_view hex_text) {
    if (hex_text.size() % 2 != 0)
        return {};
    std::string out;
    out.reserve(hex_text.size() / 2);
    for (std::size_t i = 0; i < hex_text.size(); i += 2) {
        const int hi = hex_value(hex_text[i]);
        const int lo = hex_value(hex_text[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        // The pair "7F" gives 7 << 4 | 15 = 0x7F. A bad pair anywhere drops every byte decoded so
        // far.
        out += static_cast<char>(hi << 4 | lo);
    }
    return out;
}

}  // namespace tovrel::text
