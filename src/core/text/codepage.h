#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text inside the program is UTF-8. GBK (code page 936) lives only at the edges: pages and
// files arrive as GBK bytes and are decoded once; files that must be GBK are encoded on write.

namespace tovrel::text {

/// Decodes GBK bytes into UTF-8 (with the GB18030 decoder, so four-byte GB18030 sequences are
/// read too). A byte sequence that does not decode becomes U+FFFD and decoding goes on; a lone
/// 0x80 is the euro sign, as in code page 936. NUL bytes are kept, and no terminating zero
/// byte is added: the result holds exactly the decoded characters, "a" gives "a".
std::string GbkToUtf8(std::string_view gbk);

/// Encodes UTF-8 text as GBK bytes, stopping at the first NUL. The euro sign is 0x80 and the
/// private use area maps to GBK's user-defined areas, as in code page 936. A character that GBK
/// lacks, and each invalid UTF-8 sequence, are written as "?".
std::string Utf8ToGbk(std::string_view utf8);

/// Takes UTF-8 bytes from a service as program text: stops at the first NUL and turns invalid
/// sequences into U+FFFD, so the result is always valid UTF-8.
std::string sanitize_utf8(std::string_view bytes);

}  // namespace tovrel::text

namespace tovrel::gbk {

/// The number of bytes the UTF-8 text takes in GBK: ASCII 1, a Chinese character 2, the euro
/// sign 1; a character GBK lacks and an invalid sequence 1, as the "?" they become. Equals
/// Utf8ToGbk(utf8).size() for text without NUL bytes.
std::size_t byte_length(std::string_view utf8);

/// The longest leading part of the UTF-8 text whose GBK form has at most max_bytes bytes;
/// never cuts a character in half.
std::string prefix(std::string_view utf8, std::size_t max_bytes);

/// Maps an offset counted in GBK bytes to the offset in the UTF-8 text of the character that
/// starts there (or of the next whole character when the offset falls inside one). An offset
/// past the end gives utf8.size().
std::size_t utf8_offset(std::string_view utf8, std::size_t gbk_offset);

/// Turns ASCII characters 0x21..0x7E into their full-width forms (U+FF01..U+FF5E) and the
/// blank into U+3000.
std::string to_full_width(std::string_view utf8);

/// The reverse of to_full_width; other characters are kept.
std::string to_half_width(std::string_view utf8);

}  // namespace tovrel::gbk
