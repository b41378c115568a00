#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Lookup tables behind the GBK conversions, built once per process from glibc iconv so that
// decoding, encoding and byte counting agree with it and stay fast on whole pages.

namespace tovrel::text::gbk_tables {

/// The GBK code of every BMP character: 0 when GBK lacks it; the byte itself for ASCII and for
/// the euro sign (0x80); else the two bytes, lead byte high.
using EncodeTable = std::array<std::uint16_t, 0x10000>;

/// The character of every two-byte GB18030 code (lead 0x81..0xFE, trail 0x40..0xFE); 0 when
/// the code does not decode.
using DecodeTable = std::array<char32_t, 126 * 191>;

/// The index of a two-byte code in a DecodeTable; lead in 0x81..0xFE, trail in 0x40..0xFE.
inline std::size_t decode_index(unsigned lead, unsigned trail) {
    return (lead - 0x81) * 191 + (trail - 0x40);
}

/// Built from iconv "GBK" (every BMP character), plus code page 936's private-use mapping of
/// its user-defined areas, which glibc's GBK encoder refuses but the GB18030 decoder reads.
const EncodeTable& encode_table();

/// Built from iconv "GB18030".
const DecodeTable& decode_table();

}  // namespace tovrel::text::gbk_tables
