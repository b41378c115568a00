// The tovrel::gbk part of codepage.h: measuring and cutting UTF-8 text by its GBK bytes.

#include "core/text/codepage.h"
#include "core/text/gbk_tables.h"
#include "core/text/utf8_scan.h"

namespace tovrel::gbk {
namespace {

using text::gbk_tables::EncodeTable;
using text::utf8::Step;

/// What Utf8ToGbk writes for one step takes this many bytes.
std::size_t step_length(const Step& s, const EncodeTable& table) {
    // Mirrors Utf8ToGbk: a "?" for an invalid sequence, a character beyond U+FFFF or a table entry
    // of 0 is one byte; an entry below 0x100, such as the euro's 0x80, is one byte; any other
    // entry is two.
    if (!s.valid || s.code_point >= 0x10000)
        return 1;                                 // "?"
    return table[s.code_point] >= 0x100 ? 2 : 1;  // 0 is "?", below 0x100 one byte
}

/// Walks the text character by character, keeping the GBK byte count, while keep_going(i, g,
/// next_length) allows; returns the UTF-8 offset where it stopped.
template <typename KeepGoing>
std::size_t walk(std::string_view utf8, KeepGoing keep_going) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    // The table is fetched only at the first non-ASCII byte, so pure ASCII text never touches it.
    const EncodeTable* table = nullptr;
    std::size_t i = 0;
    std::size_t g = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            // keep_going is asked before each character with the count so far and that character's
            // length, so a character is either taken whole or not at all.
            if (!keep_going(g, 1))
                break;
            ++i;
            ++g;
            continue;
        }
        if (table == nullptr)
            table = &text::gbk_tables::encode_table();
        const Step s = text::utf8::decode(p + i, n - i);
        const std::size_t len = step_length(s, *table);
        if (!keep_going(g, len))
            break;
        g += len;
        i += s.length;
    }
    return i;
}

void append_code_point(std::string& out, char32_t cp) {  // cp in U+0800..U+FFFF
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

}  // namespace

std::size_t byte_length(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    // ASCII-only text returns its size at once; "a中" gives 1 + 2 = 3.
    std::size_t i = text::utf8::ascii_prefix_length(utf8);
    if (i == n)
        return n;
    const EncodeTable& table = text::gbk_tables::encode_table();
    std::size_t total = i;
    while (i < n) {
        if (p[i] < 0x80) {
            const std::size_t run = text::utf8::ascii_prefix_length(utf8.substr(i));
            total += run;
            i += run;
            continue;
        }
        const Step s = text::utf8::decode(p + i, n - i);
        total += step_length(s, table);
        i += s.length;
    }
    return total;
}

std::size_t utf8_offset(std::string_view utf8, std::size_t gbk_offset) {
    // Stops at the first character that starts at or past the offset. For "中a" and offset 1: 中
    // starts at 0, 0 < 1, so g becomes 2; 'a' starts at 2, which is not below 1, so the walk
    // returns 3, the offset of 'a'.
    return walk(utf8, [gbk_offset](std::size_t g, std::size_t) { return g < gbk_offset; });
}

std::string prefix(std::string_view utf8, std::size_t max_bytes) {
    const std::size_t end =
        walk(utf8, [max_bytes](std::size_t g, std::size_t len) { return g + len <= max_bytes; });
    return std::string(utf8.substr(0, end));
}

std::string to_full_width(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes outside 0x20..0x7E are copied one at a time, so multi-byte characters pass through
        // unchanged; '!' (0x21) becomes U+FF01 and 'A' becomes U+FF21.
        if (c == 0x20) {
            append_code_point(out, 0x3000);
        } else if (c >= 0x21 && c <= 0x7E) {
            append_code_point(out, 0xFF01 + (c - 0x21));
        } else {
            out += ch;
        }
    }
    return out;
}

std::string to_half_width(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        // Only three-byte lead bytes are tried, and i + 2 < n makes sure all three bytes are
        // present; U+FF21 - 0xFEE0 = 0x41 gives back 'A'.
        if (p[i] >= 0xE0 && p[i] < 0xF0 && i + 2 < n) {
            const Step s = text::utf8::decode(p + i, n - i);
            if (s.valid && s.code_point == 0x3000) {
                out += ' ';
                i += 3;
                continue;
            }
            if (s.valid && s.code_point >= 0xFF01 && s.code_point <= 0xFF5E) {
                out += static_cast<char>(s.code_point - 0xFEE0);
                i += 3;
                continue;
            }
        }
        // Every other byte, including bytes of invalid sequences, is copied as it is.
        out += static_cast<char>(p[i++]);
    }
    return out;
}

}  // namespace tovrel::gbk
