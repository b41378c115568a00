// GBK and UTF-8 conversions over any bytes: decoding always gives valid UTF-8, GBK text whose
// every character GBK can write comes back byte for byte, one round trip is as good as two, and
// the measures agree with the encoder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/codepage.h"
#include "core/text/gbk_tables.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

// True when every character of the GBK bytes is ASCII (not NUL) or a two-byte code that
// decodes to a character the encoder writes back as the same two bytes.
bool plain_gbk(std::string_view gbk) {
    const auto& decode = text::gbk_tables::decode_table();
    const auto& encode = text::gbk_tables::encode_table();
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead != 0 && lead < 0x80) {
            continue;
        }
        if (lead < 0x81 || lead > 0xFE || i + 1 >= gbk.size()) {
            return false;
        }
        const auto trail = static_cast<unsigned char>(gbk[i + 1]);
        if (trail < 0x40 || trail > 0xFE) {
            return false;
        }
        const char32_t c = decode[text::gbk_tables::decode_index(lead, trail)];
        if (c == 0 || c > 0xFFFF || encode[c] != ((lead << 8) | trail)) {
            return false;
        }
        ++i;
    }
    return true;
}

void check_utf8_side(std::string_view utf8) {
    const std::string gbk = text::Utf8ToGbk(utf8);
    check(gbk.find('\0') == std::string::npos, "the encoder stops at a NUL");
    const std::string back = text::GbkToUtf8(gbk);
    check(fuzz::valid_utf8(back), "a round trip gives valid UTF-8");
    check(text::Utf8ToGbk(back) == gbk, "a second round trip changes nothing");

    const std::string_view before_nul = utf8.substr(0, utf8.find('\0'));
    check(gbk::byte_length(before_nul) == gbk.size(), "byte_length equals the encoded length");

    const std::string clean = text::sanitize_utf8(utf8);
    check(fuzz::valid_utf8(clean) && clean.find('\0') == std::string::npos,
          "sanitize_utf8 gives valid UTF-8 without NUL");
    if (fuzz::valid_utf8(before_nul)) {
        check(clean == before_nul, "sanitize_utf8 keeps valid text");
    }

    const std::size_t limit = utf8.empty() ? 0 : static_cast<unsigned char>(utf8[0]);
    const std::string head = gbk::prefix(before_nul, limit);
    check(before_nul.starts_with(head), "prefix is a prefix");
    check(gbk::byte_length(head) <= limit, "prefix fits the limit");
    if (fuzz::valid_utf8(before_nul)) {
        check(fuzz::valid_utf8(head), "prefix never cuts a character");
    }
    if (head.size() < before_nul.size()) {
        // The next character, whole, would not have fitted.
        std::size_t next = head.size() + 1;
        while (next < before_nul.size() && text::utf8::is_continuation(before_nul[next])) {
            ++next;
        }
        check(gbk::byte_length(before_nul.substr(0, next)) > limit, "prefix is the longest");
    }

    const std::size_t offset = gbk::utf8_offset(before_nul, limit);
    check(offset <= before_nul.size(), "utf8_offset stays inside the text");
    if (limit <= gbk.size() && fuzz::valid_utf8(before_nul)) {
        check(gbk::byte_length(before_nul.substr(0, offset)) >= limit,
              "utf8_offset never falls before the GBK offset");
    }

    const std::string full = gbk::to_full_width(utf8);
    check(!fuzz::valid_utf8(utf8) || fuzz::valid_utf8(full), "full width keeps text valid");
    bool printable_ascii = true;
    for (const char c : utf8) {
        printable_ascii = printable_ascii && c >= 0x20 && c < 0x7F;
    }
    if (printable_ascii) {
        check(gbk::to_half_width(full) == utf8, "half width undoes full width");
    }
}

void check_gbk_side(std::string_view bytes) {
    const std::string utf8 = text::GbkToUtf8(bytes);
    check(fuzz::valid_utf8(utf8), "decoding GBK gives valid UTF-8");
    if (plain_gbk(bytes)) {
        check(text::Utf8ToGbk(utf8) == bytes, "plain GBK comes back byte for byte");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_gbk_side(bytes);
    check_utf8_side(bytes);
    // Valid text too, so that the UTF-8 side sees more than replacement characters.
    check_utf8_side(text::GbkToUtf8(bytes));
    return 0;
}
