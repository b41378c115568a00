#include "core/text/gbk_tables.h"

#include <cerrno>
#include <memory>

#include <iconv.h>

namespace tovrel::text::gbk_tables {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

std::uint32_t read_le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void build_decode_table(DecodeTable& table) {
    table.fill(0);
    const iconv_t cd = iconv_open("UTF-32LE", "GB18030");
    if (cd == kNoDescriptor)
        return;
    // One call per lead byte over all its trail bytes; a code that does not decode is skipped
    // and the call goes on after it. Every code that decodes gives exactly one character.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        char codes[2 * 190];
        unsigned trails[190];
        std::size_t count = 0;
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            codes[2 * count] = static_cast<char>(lead);
            codes[2 * count + 1] = static_cast<char>(trail);
            trails[count++] = trail;
        }
        unsigned char chars[4 * 190];
        std::size_t done = 0;  // codes handled so far
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (done < count) {
            char* src = codes + 2 * done;
            std::size_t src_left = 2 * (count - done);
            char* dst = reinterpret_cast<char*>(chars);
            std::size_t dst_left = sizeof chars;
            const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
            const std::size_t decoded = (sizeof chars - dst_left) / 4;
            for (std::size_t k = 0; k < decoded; ++k)
                table[decode_index(lead, trails[done + k])] = read_le32(chars + 4 * k);
            done = count - src_left / 2;
            if (rc != static_cast<std::size_t>(-1))
                break;
            if (src_left % 2 != 0 || errno == E2BIG)
                break;  // not expected: stop this lead
            ++done;     // the code that did not decode
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
}

void build_encode_table(EncodeTable& table) {
    table.fill(0);
    for (char32_t cp = 0; cp < 0x80; ++cp)
        table[cp] = static_cast<std::uint16_t>(cp);
    const iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd != kNoDescriptor) {
        for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            unsigned char src_bytes[4] = {static_cast<unsigned char>(cp & 0xFF),
                                          static_cast<unsigned char>(cp >> 8), 0, 0};
            unsigned char dst_bytes[8];
            char* src = reinterpret_cast<char*>(src_bytes);
            std::size_t src_left = sizeof src_bytes;
            char* dst = reinterpret_cast<char*>(dst_bytes);
            std::size_t dst_left = sizeof dst_bytes;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1))
                continue;
            const std::size_t len = sizeof dst_bytes - dst_left;
            if (len == 1 && dst_bytes[0] >= 0x80) {
                table[cp] = dst_bytes[0];  // the euro sign as 0x80
            } else if (len == 2) {
                table[cp] = static_cast<std::uint16_t>(dst_bytes[0] << 8 | dst_bytes[1]);
            }
            // Anything else (an ASCII byte for a non-ASCII character) GBK does not really hold.
        }
        iconv_close(cd);
    }

    // Code page 936 maps its user-defined areas (and the codes it leaves unassigned) to the
    // private use area both ways; take that part from the GB18030 decoder.
    const DecodeTable& decode = decode_table();
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const char32_t cp = decode[decode_index(lead, trail)];
            if (cp >= 0xE000 && cp <= 0xF8FF && table[cp] == 0)
                table[cp] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    }
}

}  // namespace

const EncodeTable& encode_table() {
    static const std::unique_ptr<const EncodeTable> table = [] {
        auto t = std::make_unique<EncodeTable>();
        build_encode_table(*t);
        return t;
    }();
    return *table;
}

const DecodeTable& decode_table() {
    static const std::unique_ptr<const DecodeTable> table = [] {
        auto t = std::make_unique<DecodeTable>();
        build_decode_table(*t);
        return t;
    }();
    return *table;
}

}  // namespace tovrel::text::gbk_tables
