#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Hexadecimal digits and percent-encoding: the one table of digits and the one encoder that
// addresses, file URLs and digests write with.

namespace tovrel::text {

/// The sixteen digits, upper case.
inline constexpr char kHexUpper[] = "0123456789ABCDEF";
/// The sixteen digits, lower case.
inline constexpr char kHexLower[] = "0123456789abcdef";

/// Appends the byte as "%XY" (upper-case digits).
inline void append_percent_escaped(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHexUpper[byte >> 4];
    out += kHexUpper[byte & 0x0F];
}

/// Appends the text with every byte that escape(byte, position) picks written as "%XY".
template <class Escape>
void append_percent_encoded(std::string& out, std::string_view text, Escape escape) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (escape(text[i], i)) {
            append_percent_escaped(out, text[i]);
        } else {
            out += text[i];
        }
    }
}

/// True for the characters an address never needs to encode: letters, digits and "-._~".
constexpr bool is_unreserved(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace tovrel::text
