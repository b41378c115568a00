/*
 * Turns a Raster into a complete PNG byte string. filtered_rows prefixes each row with the Sub
 * filter byte and stores each byte as its difference from the same channel one pixel to the left.
 * encode_png deflates that with zlib, and put_chunk frames the IHDR, IDAT and IEND chunks after
 * the fixed signature, with put32 writing every number big-endian.
 */
#include "marketsim/png_writer.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
constexpr std::uint8_t kFilterSub = 1;

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Writes the data length, then type plus data, then a CRC-32 over type plus data only. IEND, with
// empty data, gets length 0 and the CRC of its four type letters.
void put_chunk(std::string& out, std::string_view type, std::string_view data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    out += body;
    const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
    put32(out, static_cast<std::uint32_t>(crc32(0L, bytes, static_cast<uInt>(body.size()))));
}

// Each row with the "Sub" filter, which turns the pictures' gradients into runs of small
// numbers that deflate well.
std::vector<std::uint8_t> filtered_rows(const Raster& p) {
    const std::size_t stride = static_cast<std::size_t>(p.width) * 3;
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = p.at(0, y);
        out.push_back(kFilterSub);
        // Differences wrap modulo 256, so a channel of 10 after 250 stores 16; a row's first pixel
        // has nothing to its left and is kept as is.
        for (std::size_t i = 0; i < stride; ++i)
            out.push_back(static_cast<std::uint8_t>(row[i] - (i >= 3 ? row[i - 3] : 0)));
    }
    return out;
}

}  // namespace

std::string encode_png(const Raster& picture) {
    const std::vector<std::uint8_t> raw = filtered_rows(picture);
    // compressBound is zlib's worst-case output size, so compress2 cannot run out of room;
    // afterwards packed_size holds the real length.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, raw.data(),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        return {};
    }
    packed.resize(packed_size);

    std::string header;
    put32(header, static_cast<std::uint32_t>(picture.width));
    put32(header, static_cast<std::uint32_t>(picture.height));
    header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace

    std::string out(kSignature);
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace tovrel::marketsim
