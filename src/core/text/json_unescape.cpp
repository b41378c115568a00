#include "core/text/json_unescape.h"

#include <optional>

namespace tovrel::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct SimpleEscape {
    char code;
    char meaning;
};
// clang-format off
constexpr SimpleEscape kSimpleEscapes[] = {
    {'"', '"'}, {'\\', '\\'}, {'/', '/'},
    {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
};
// clang-format on

std::optional<char32_t> hex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size())
        return std::nullopt;
    char32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<char32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<char32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<char32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_high_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool is_low_surrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Reads the \uXXXX escape at `at` (pointing at the backslash), joining a following low
// surrogate; returns how many bytes it used, 0 when the text there is no such escape.
std::size_t read_unicode(std::string_view text, std::size_t at, std::string& out) {
    const std::optional<char32_t> first = hex4(text, at + 2);
    if (!first)
        return 0;
    // hex4 succeeded, so at + 6 lies within the text and substr cannot throw; a shorter tail
    // simply compares unequal.
    if (is_high_surrogate(*first) && text.substr(at + 6, 2) == "\\u") {
        const std::optional<char32_t> second = hex4(text, at + 8);
        if (second && is_low_surrogate(*second)) {
            append_utf8(out, 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00));
            return 12;
        }
    }
    // An unpaired high surrogate is replaced on its own; a following escape is read on the next
    // turn of the caller's loop.
    const bool lone = is_high_surrogate(*first) || is_low_surrogate(*first);
    append_utf8(out, lone ? kReplacement : *first);
    return 6;
}

}  // namespace

std::string json_unescape(std::string_view value) {
    // Text without a backslash is returned as a copy without the walk.
    if (value.find('\\') == std::string_view::npos)
        return std::string(value);
    std::string out;
    out.reserve(value.size());
    std::size_t i = 0;
    while (i < value.size()) {
        // A backslash at the very end has no code after it and is copied.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i++];
            continue;
        }
        const char code = value[i + 1];
        // When the digits are bad, 'u' matches no simple escape, so the backslash is copied and
        // the letters follow as plain bytes.
        if (code == 'u') {
            if (const std::size_t used = read_unicode(value, i, out); used > 0) {
                i += used;
                continue;
            }
        }
        bool known = false;
        for (const SimpleEscape& e : kSimpleEscapes) {
            if (e.code == code) {
                out += e.meaning;
                known = true;
                break;
            }
        }
        if (known) {
            i += 2;
        } else {
            out += value[i++];
        }
    }
    return out;
}

}  // namespace tovrel::text
