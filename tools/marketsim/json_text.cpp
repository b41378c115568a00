#include "marketsim/json_text.h"

#include <cstdio>

namespace tovrel::marketsim {
namespace {

void append_unit(std::string& out, unsigned unit) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\u%04X", unit & 0xFFFF);
    out += hex;
}

// Reads one UTF-8 character at `at`; returns its length (1 for a stray byte, read as itself).
std::size_t decode(std::string_view s, std::size_t at, char32_t& c) {
    const auto b = static_cast<unsigned char>(s[at]);
    // The length comes from the lead byte alone. A length that would run past the end falls back
    // to 1.
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (at + n > s.size())
        n = 1;
    if (n == 1) {
        c = b;
        return 1;
    }
    c = b & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    return n;
}

}  // namespace

std::string json_escaped(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string json_ascii(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        i += decode(utf8, i, c);
        if (c == '"' || c == '\\' || c == '/') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            append_unit(out, static_cast<unsigned>(c));
        } else {
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            append_unit(out, 0xD800 + (v >> 10));
            append_unit(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

}  // namespace tovrel::marketsim
