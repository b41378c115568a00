/*
 * Checks that a picture's coded data is complete and agrees with its headers. For a baseline JPEG,
 * segments are walked and every block of the first scan is Huffman-decoded. For a PNG, chunks are
 * CRC-checked and the IDAT data is inflated to exactly height rows of 3*width+1 bytes. For a GIF,
 * each image's LZW codes are decoded to a pixel count that must match the screen size.
 * probe_picture picks the reader from the leading signature.
 */
#include "support/picture_probe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <zlib.h>

namespace tovrel::test {
namespace {

using Bytes = std::string_view;

// Returns 0 past the end, so the multi-byte readers below never index beyond the buffer and
// truncated input fails later checks.
unsigned byte_at(Bytes b, std::size_t i) {
    return i < b.size() ? static_cast<unsigned char>(b[i]) : 0U;
}
// Big-endian: the bytes 0x01 0x02 give 0x0102, which is 258.
unsigned be16(Bytes b, std::size_t i) {
    return byte_at(b, i) << 8 | byte_at(b, i + 1);
}
unsigned be32(Bytes b, std::size_t i) {
    return be16(b, i) << 16 | be16(b, i + 2);
}
// Little-endian, as GIF stores its sizes.
unsigned le16(Bytes b, std::size_t i) {
    return byte_at(b, i) | byte_at(b, i + 1) << 8;
}

// The type goes only into the message, such as "png: bad chunk checksum"; PictureProbe::type stays
// empty, so the probe counts as not read.
PictureProbe failed(std::string type, std::string why) {
    PictureProbe p;
    p.error = type + ": " + why;
    return p;
}

// ---- JPEG ----

struct Huffman {
    // Indexed by code length 1 to 16, with index 0 unused. They hold the largest code of that
    // length (-1 when there is none), the values index of its first code, and its smallest code.
    std::array<int, 17> max_code{};
    std::array<int, 17> first_index{};
    std::array<int, 17> min_code{};
    std::vector<std::uint8_t> values;
};

// Builds a canonical code from a DHT table: 16 counts of codes per length, then the values in code
// order. With counts 0, 2, …, length 1 gets max -1, and length 2 holds codes 0 and 1 at values 0
// and 1. The next code, (0+2)<<1 = 4, starts length 3.
Huffman huffman_from(Bytes bits_and_values) {
    Huffman h;
    int code = 0;
    int index = 0;
    for (int len = 1; len <= 16; ++len) {
        const int count =
            static_cast<int>(byte_at(bits_and_values, static_cast<std::size_t>(len - 1)));
        h.first_index[len] = index;
        h.min_code[len] = code;
        h.max_code[len] = count > 0 ? code + count - 1 : -1;
        code = (code + count) << 1;
        index += count;
    }
    // The number of values is the sum of the counts; the caller steps to the next table by
    // values.size().
    for (int i = 0; i < index; ++i)
        h.values.push_back(
            static_cast<std::uint8_t>(byte_at(bits_and_values, 16 + static_cast<std::size_t>(i))));
    return h;
}

// Reads entropy-coded bits most significant first, treating 0xFF 0x00 as one data byte 0xFF.
class ScanReader {
public:
    ScanReader(Bytes data, std::size_t at) : m_data(data), m_at(at) {}

    // One bit; false at a marker or the end.
    bool bit(int* out) {
        if (m_left == 0) {
            // A 0xFF followed by a nonzero byte is a marker and ends the data, leaving the
            // position on it.
            if (m_at >= m_data.size() ||
                (byte_at(m_data, m_at) == 0xFF && byte_at(m_data, m_at + 1) != 0))
                return false;
            m_byte = byte_at(m_data, m_at);
            m_at += m_byte == 0xFF ? 2 : 1;
            m_left = 8;
        }
        --m_left;
        *out = (m_byte >> m_left) & 1;
        return true;
    }
    bool bits(int count, int* out) {
        *out = 0;
        for (int i = 0; i < count; ++i) {
            int b = 0;
            if (!bit(&b))
                return false;
            *out = *out << 1 | b;
        }
        return true;
    }
    // Adds one bit at a time and, after each, tests whether the code lies in that length's range.
    // A match maps to values[first_index + code - min_code]; no match within 16 bits fails.
    bool symbol(const Huffman& h, int* out) {
        int code = 0;
        for (int len = 1; len <= 16; ++len) {
            int b = 0;
            if (!bit(&b))
                return false;
            code = code << 1 | b;
            if (h.max_code[len] >= 0 && code <= h.max_code[len] && code >= h.min_code[len]) {
                *out =
                    h.values[static_cast<std::size_t>(h.first_index[len] + code - h.min_code[len])];
                return true;
            }
        }
        return false;
    }
    // Just past the last byte consumed, which after a complete scan is the marker that follows it.
    std::size_t position() const { return m_at; }

private:
    Bytes m_data;
    std::size_t m_at;
    unsigned m_byte = 0;
    int m_left = 0;
};

struct JpegComponent {
    // id matches the scan header; h and v are sampling factors; dc and ac are the table numbers
    // the scan assigns.
    int id = 0;
    int h = 1;
    int v = 1;
    int dc = 0;
    int ac = 0;
};

// Decodes one 8x8 block without keeping it. First comes a DC size category with that many bits;
// categories above 11 are rejected. Then AC run/size pairs follow until the block ends or all 63
// AC coefficients are used.
bool read_block(ScanReader& r, const Huffman& dc, const Huffman& ac) {
    int size = 0;
    int value = 0;
    if (!r.symbol(dc, &size) || size > 11 || !r.bits(size, &value))
        return false;
    for (int k = 1; k < 64;) {
        int rs = 0;
        if (!r.symbol(ac, &rs))
            return false;
        const int run = rs >> 4;
        const int s = rs & 15;
        // Run 15 with size 0 stands for sixteen zeros; any other zero size ends the block.
        if (s == 0) {
            if (run != 15)
                return true;  // end of block
            k += 16;
            continue;
        }
        k += run;
        // A run that overshoots coefficient 63 is malformed.
        if (k > 63 || !r.bits(s, &value))
            return false;
        ++k;
    }
    // Reached when the last coefficient is coded without an end-of-block symbol.
    return true;
}

PictureProbe probe_jpeg(Bytes b) {
    std::array<Huffman, 4> dc{};
    std::array<Huffman, 4> ac{};
    std::vector<JpegComponent> components;
    int width = 0;
    int height = 0;
    // Starts after the two-byte start-of-image marker; each segment is a marker, then a length
    // that counts its own two bytes.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byte_at(b, at) != 0xFF)
            return failed("jpeg", "no marker at " + std::to_string(at));
        const unsigned marker = byte_at(b, at + 1);
        const unsigned length = be16(b, at + 2);
        const Bytes body = b.substr(at + 4, length - 2);
        // The baseline frame header has height at 1, width at 3 and the component count at 5, then
        // three bytes per component: id, sampling (h high nibble, v low) and quantisation table.
        if (marker == 0xC0) {
            height = static_cast<int>(be16(body, 1));
            width = static_cast<int>(be16(body, 3));
            for (unsigned i = 0; i < byte_at(body, 5); ++i) {
                const unsigned sampling = byte_at(body, 7 + 3 * i);
                components.push_back({static_cast<int>(byte_at(body, 6 + 3 * i)),
                                      static_cast<int>(sampling >> 4),
                                      static_cast<int>(sampling & 15)});
            }
        } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC) {
            return failed("jpeg", "not baseline");
        } else if (marker == 0xC4) {
            // One DHT segment can hold several tables, each a class/id byte, 16 counts and the
            // values. High nibble 0 is DC, anything else AC, and the low two bits select one of
            // four slots.
            for (std::size_t t = 0; t < body.size();) {
                const unsigned class_id = byte_at(body, t);
                Huffman h = huffman_from(body.substr(t + 1));
                t += 17 + h.values.size();
                ((class_id >> 4) == 0 ? dc : ac)[class_id & 3] = std::move(h);
            }
        } else if (marker == 0xDA) {
            // The scan header gives a count, then per component its id and a byte with the DC
            // table in the high nibble and the AC table in the low.
            for (unsigned i = 0; i < byte_at(body, 0); ++i) {
                for (JpegComponent& c : components) {
                    if (c.id == static_cast<int>(byte_at(body, 1 + 2 * i))) {
                        c.dc = static_cast<int>(byte_at(body, 2 + 2 * i) >> 4);
                        c.ac = static_cast<int>(byte_at(body, 2 + 2 * i) & 15);
                    }
                }
            }
            // A scan is only accepted after a frame header has set size and components.
            if (width <= 0 || height <= 0 || components.empty())
                return failed("jpeg", "a scan before the frame header");
            int h_max = 1;
            int v_max = 1;
            for (const JpegComponent& c : components) {
                h_max = std::max(h_max, c.h);
                v_max = std::max(v_max, c.v);
            }
            // Units are the picture rounded up to 8*h_max by 8*v_max pixels. For example, 100x50
            // with h_max=v_max=2 gives 7*4 = 28 units.
            const int units =
                ((width + 8 * h_max - 1) / (8 * h_max)) * ((height + 8 * v_max - 1) / (8 * v_max));
            // The coded data starts right after the scan header segment.
            ScanReader reader(b, at + 2 + length);
            for (int u = 0; u < units; ++u) {
                // Each unit holds h*v blocks per component, in frame-header order.
                for (const JpegComponent& c : components) {
                    for (int k = 0; k < c.h * c.v; ++k) {
                        if (!read_block(reader, dc[static_cast<std::size_t>(c.dc)],
                                        ac[static_cast<std::size_t>(c.ac)]))
                            return failed("jpeg", "coded data ends in unit " + std::to_string(u));
                    }
                }
            }
            // Only the first scan is read; the file must end with FFD9 right after its coded data,
            // so a cut-off scan or trailing bytes fail.
            if (reader.position() + 2 != b.size() || be16(b, reader.position()) != 0xFFD9)
                return failed("jpeg", "no end marker right after the coded data");
            return {"jpeg", width, height, ""};
        }
        at += 2 + length;
    }
    // The segments ran out before any scan.
    return failed("jpeg", "no scan");
}

// ---- PNG ----

PictureProbe probe_png(Bytes b) {
    int width = 0;
    int height = 0;
    std::string packed;
    bool ended = false;
    // Skips the 8-byte signature. Each chunk is a length, a type, the data and a CRC, hence 12 +
    // length. The walk stops after IEND.
    for (std::size_t at = 8; at + 12 <= b.size() && !ended;) {
        const std::size_t length = be32(b, at);
        const Bytes type_and_data = b.substr(at + 4, 4 + length);
        const auto* raw = reinterpret_cast<const Bytef*>(type_and_data.data());
        // The CRC covers the type and data but not the length.
        if (crc32(0L, raw, static_cast<uInt>(type_and_data.size())) != be32(b, at + 8 + length))
            return failed("png", "bad chunk checksum");
        const Bytes type = type_and_data.substr(0, 4);
        const Bytes data = type_and_data.substr(4);
        if (type == "IHDR") {
            width = static_cast<int>(be32(data, 0));
            height = static_cast<int>(be32(data, 4));
            // Bit depth 8 at 8, colour type 2 (RGB) at 9, interlace 0 at 12.
            if (byte_at(data, 8) != 8 || byte_at(data, 9) != 2 || byte_at(data, 12) != 0)
                return failed("png", "not 8-bit RGB without interlace");
        } else if (type == "IDAT") {
            // The IDAT chunks, joined in order, form one zlib stream.
            packed += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || width <= 0 || height <= 0)
        return failed("png", "no header or no end");
    // Each row is a filter byte and 3 bytes per pixel; 10x4 gives a stride of 31 and 124 bytes in
    // all.
    const std::size_t stride = static_cast<std::size_t>(width) * 3 + 1;
    // One spare byte makes a stream that inflates to even one byte too many show up as a size
    // mismatch.
    std::string rows(stride * static_cast<std::size_t>(height) + 1, '\0');
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != stride * static_cast<std::size_t>(height))
        return failed("png", "the rows do not inflate to the picture's size");
    // Filter types 0 to 4 are the only defined ones; the filters are not applied.
    for (int y = 0; y < height; ++y) {
        if (byte_at(rows, static_cast<std::size_t>(y) * stride) > 4)
            return failed("png", "unknown row filter");
    }
    return {"png", width, height, ""};
}

// ---- GIF ----

// The number of pixels the LZW codes decode to; -1 when they do not decode.
long lzw_pixels(Bytes codes, int min_size) {
    // With min_size 2: clear is 4, end is 5, the first free code is 6, and codes start 3 bits
    // wide.
    const int clear = 1 << min_size;
    const int end = clear + 1;
    // Only the string length of each code is kept, 1 for the roots, so the function counts pixels
    // without producing colours.
    std::vector<int> lengths(4096, 1);
    int next = end + 1;
    int size = min_size + 1;
    int previous = -1;
    long pixels = 0;
    std::uint32_t buffer = 0;
    int held = 0;
    std::size_t at = 0;
    for (;;) {
        while (held < size) {
            if (at >= codes.size())
                return -1;
            // GIF packs codes least significant bit first, so each new byte goes above the bits
            // already held.
            buffer |= byte_at(codes, at++) << held;
            held += 8;
        }
        const int code = static_cast<int>(buffer & ((1U << size) - 1));
        buffer >>= size;
        held -= size;
        if (code == clear) {
            next = end + 1;
            size = min_size + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            return pixels;
        // A code may be at most the next free one, and that case needs a previous code to extend.
        if (code > next || (code == next && previous < 0))
            return -1;
        // A root has length 1; the next free code is the previous string plus one character; any
        // other code takes its table length.
        const int length = code < clear   ? 1
                           : code == next ? lengths[static_cast<std::size_t>(previous)] + 1
                                          : lengths[static_cast<std::size_t>(code)];
        pixels += length;
        // Every code after the first one following a clear adds an entry one longer than the
        // previous string; the table stops at 4096.
        if (previous >= 0 && next < 4096) {
            lengths[static_cast<std::size_t>(next)] =
                lengths[static_cast<std::size_t>(previous)] + 1;
            ++next;
            // Codes widen when next reaches 2^size, for example from 3 to 4 bits at 8, up to 12
            // bits.
            if (next == (1 << size) && size < 12)
                ++size;
        }
        previous = code;
    }
}

PictureProbe probe_gif(Bytes b) {
    // The screen width and height follow the 6-byte signature.
    const int width = static_cast<int>(le16(b, 6));
    const int height = static_cast<int>(le16(b, 8));
    std::size_t at = 13;
    // When the global colour table flag is set, the table is 3 * 2^(n+1) bytes; n = 7 gives 768.
    if (byte_at(b, 10) & 0x80)
        at += 3U << ((byte_at(b, 10) & 7) + 1);
    bool framed = false;
    while (at < b.size()) {
        const unsigned kind = byte_at(b, at);
        // The trailer succeeds only after at least one frame and only as the last byte.
        if (kind == 0x3B)
            return framed && at + 1 == b.size() ? PictureProbe{"gif", width, height, ""}
                                                : failed("gif", "no frame, or bytes after the end");
        std::string data;
        if (kind == 0x21) {
            // Skips the introducer and label; the sub-blocks are skipped by the loop at the end.
            at += 2;
        } else if (kind == 0x2C) {
            // The image descriptor is a separator, left, top, width and height; every frame must
            // have the screen's size.
            if (static_cast<int>(le16(b, at + 5)) != width ||
                static_cast<int>(le16(b, at + 7)) != height)
                return failed("gif", "a frame of another size");
            const unsigned flags = byte_at(b, at + 9);
            // The descriptor takes 10 bytes, followed by a local colour table when its flag is
            // set.
            at += 10 + ((flags & 0x80) ? 3U << ((flags & 7) + 1) : 0U);
            const int min_size = static_cast<int>(byte_at(b, at++));
            framed = true;
            // Sub-blocks are a length byte followed by that many bytes, ending at a zero length.
            for (unsigned n = byte_at(b, at); n != 0 && at < b.size(); n = byte_at(b, at)) {
                data += b.substr(at + 1, n);
                at += 1 + n;
            }
            // The product is taken as long so that width * height does not overflow int.
            if (lzw_pixels(data, min_size) != static_cast<long>(width) * height)
                return failed("gif", "the codes do not decode to the frame's pixels");
            // Steps over the zero-length terminator.
            ++at;
            continue;
        } else {
            return failed("gif", "unknown block");
        }
        for (unsigned n = byte_at(b, at); n != 0 && at < b.size(); n = byte_at(b, at))
            at += 1 + n;
        ++at;
    }
    return failed("gif", "no trailer");
}

}  // namespace

// FF D8 opens a JPEG, the 8-byte PNG signature a PNG, GIF87a or GIF89a a GIF; anything else has an
// empty type.
PictureProbe probe_picture(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8"))
        return probe_jpeg(bytes);
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return probe_png(bytes);
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return probe_gif(bytes);
    return failed("", "no known signature");
}

}  // namespace tovrel::test
