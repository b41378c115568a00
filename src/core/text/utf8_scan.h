#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Small UTF-8 scanning steps shared by the code-page and marker helpers.

namespace tovrel::text::utf8 {

/// One decoded character, or one invalid sequence (its longest start that could have been
/// valid, which counts as one replacement character).
struct Step {
    char32_t code_point = 0;
    std::size_t length = 1;
    bool valid = false;
};

/// Decodes the character at p (n > 0 bytes available).
inline Step decode(const unsigned char* p, std::size_t n) {
    const unsigned b = p[0];
    if (b < 0x80)
        return {b, 1, true};
    if (b < 0xC2 || b > 0xF4)
        return {0xFFFD, 1, false};
    std::size_t need;
    char32_t cp;
    unsigned lo = 0x80, hi = 0xBF;
    if (b < 0xE0) {
        need = 1;
        cp = b & 0x1F;
    } else if (b < 0xF0) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        if (b == 0xED)
            hi = 0x9F;  // no surrogates
    } else {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        if (b == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= n)
            return {0xFFFD, i, false};
        const unsigned c = p[i];
        if (c < lo || c > hi)
            return {0xFFFD, i, false};
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, need + 1, true};
}

/// The number of leading ASCII bytes.
inline std::size_t ascii_prefix_length(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull)
            break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

/// The offset of the first byte that does not belong to valid UTF-8, or s.size().
inline std::size_t first_invalid(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = ascii_prefix_length(s);
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const Step st = decode(p + i, n - i);
        if (!st.valid)
            return i;
        i += st.length;
    }
    return n;
}

/// True for a byte that continues a character (10xxxxxx).
inline bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace tovrel::text::utf8
