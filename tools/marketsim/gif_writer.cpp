/*
 * Encodes a Raster as a one-frame GIF89a. Each pixel is dithered with a 4×4 ordered threshold onto
 * six levels per channel, giving an index below 216. The indices are LZW-coded with 8-bit roots,
 * and the codes are packed least significant bit first into sub-blocks of at most 255 bytes.
 * encode_gif writes the header and a 256-entry global palette whose first 216 entries mirror the
 * index layout, then the image descriptor, then lzw(indexed(picture)).
 */
#include "marketsim/gif_writer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovrel::marketsim {
namespace {

// Six levels per channel give 6×6×6 = 216 colours, so each pixel's index fits in one byte.
constexpr int kLevels = 6;
// Roots 0..255 put the clear code at 256 and the end code at 257, so codes start 9 bits wide.
constexpr int kMinCodeSize = 8;
// The largest 12-bit code; once it is given out, the table is reset.
constexpr int kMaxCode = 4095;

// clang-format off
constexpr int kBayer[4][4] = {
    { 0,  8,  2, 10},
    {12,  4, 14,  6},
    { 3, 11,  1,  9},
    {15,  7, 13,  5},
};
// clang-format on

void put16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// One channel onto the cube's six levels, nudged by the dither threshold.
int level(int value, int x, int y) {
    // Bayer cells 0..15 map to thresholds from -0.46875 to +0.46875, so the nudge never reaches a
    // whole level.
    const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
    // Example: a mid grey of 128 scales to about 2.51, so it rounds to level 3 at threshold 0 but
    // to level 2 at -0.47, alternating across the pattern.
    const double scaled = value / 255.0 * (kLevels - 1) + threshold;
    return std::clamp(static_cast<int>(scaled + 0.5), 0, kLevels - 1);
}

// Rows are scanned top to bottom. Each index is (r·6+g)·6+b, so levels (5,0,1) give 181, which is
// the layout the palette loop in encode_gif decodes.
std::vector<std::uint8_t> indexed(const Raster& p) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = p.at(x, y);
            out.push_back(static_cast<std::uint8_t>(
                (level(px[0], x, y) * kLevels + level(px[1], x, y)) * kLevels +
                level(px[2], x, y)));
        }
    }
    return out;
}

// Codes packed from the least significant bit, cut into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    void put(int code, int size) {
        // New bits sit above the pending ones. Pending bits stay below 8 after each call and size
        // is at most 12, so at most 19 bits are held. `code` must fit in `size` bits.
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // A partial last byte is flushed with zero high bits. For example, 600 bytes become sub-blocks
    // of 255, 255 and 90, each led by its length, followed by the zero terminator.
    std::string blocks() {
        if (m_count > 0)
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
        m_count = 0;
        std::string out;
        for (std::size_t at = 0; at < m_bytes.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, m_bytes.size() - at);
            out.push_back(static_cast<char>(n));
            out.append(m_bytes, at, n);
        }
        out.push_back('\0');
        return out;
    }

private:
    std::string m_bytes;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

// The table maps a string's code shifted left by 8, plus its next byte, to that string's new code.
// Codes never exceed 4095, so the key fits in 20 bits.
std::string lzw(const std::vector<std::uint8_t>& pixels) {
    const int clear = 1 << kMinCodeSize;
    const int end = clear + 1;
    CodeWriter writer;
    std::unordered_map<std::uint32_t, int> table;
    int size = kMinCodeSize + 1;
    int last = end;  // the code given out last
    // A leading clear code makes the reader start from an empty table.
    writer.put(clear, size);
    // With no pixels, the stream is just clear then end.
    if (pixels.empty()) {
        writer.put(end, size);
        return writer.blocks();
    }
    int current = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | pixels[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        // The extended string is unknown, so the code for the longest known prefix goes out and
        // the extension becomes the next code.
        writer.put(current, size);
        table.emplace(key, ++last);
        // The reader widens its codes once the table's next code needs another bit.
        if (last >= (1 << size) && size < 12)
            ++size;
        // When code 4095 has been given out, a clear is sent at 12 bits and coding restarts at 9
        // bits with 258 as the next code.
        if (last == kMaxCode) {
            writer.put(clear, size);
            table.clear();
            size = kMinCodeSize + 1;
            last = end;
        }
        // The next string starts from the pixel that failed to extend the current one.
        current = pixels[i];
    }
    // The last pending string has to be written before the end code.
    writer.put(current, size);
    writer.put(end, size);
    return writer.blocks();
}

}  // namespace

std::string encode_gif(const Raster& picture) {
    std::string out = "GIF89a";
    put16(out, picture.width);
    put16(out, picture.height);
    // A size field of 7 means 2^(7+1) = 256 entries.
    out.push_back(static_cast<char>(0xF7));  // a global table of 256 colours, 8 bits each
    out.push_back('\0');                     // background colour
    out.push_back('\0');                     // square pixels
    // Entries 216..255 repeat entry 0, since indexed() never produces them.
    for (int i = 0; i < 256; ++i) {
        const int index = i < kLevels * kLevels * kLevels ? i : 0;
        // 255/5 = 51, so the levels become 0, 51, 102, 153, 204 and 255.
        const int step = 255 / (kLevels - 1);
        out.push_back(static_cast<char>(index / (kLevels * kLevels) * step));
        out.push_back(static_cast<char>(index / kLevels % kLevels * step));
        out.push_back(static_cast<char>(index % kLevels * step));
    }
    // The image separator; the frame sits at 0,0 and covers the whole picture.
    out.push_back(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, picture.width);
    put16(out, picture.height);
    out.push_back('\0');  // no local colour table, not interlaced
    // This byte must equal the root size lzw() codes with.
    out.push_back(static_cast<char>(kMinCodeSize));
    out += lzw(indexed(picture));
    // The GIF trailer ends the stream.
    out.push_back(';');
    return out;
}

}  // namespace tovrel::marketsim
