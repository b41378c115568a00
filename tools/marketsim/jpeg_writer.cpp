/*
 * Encodes an RGB raster as a baseline JPEG with one interleaved scan. encode_jpeg scales the
 * standard quantisation tables to the quality and builds canonical Huffman codes from four
 * standard tables, and write_headers writes markers that describe those same tables, so the
 * headers and the bitstream must stay in step. Pixels are read in 16×16 units and converted to
 * level-shifted YCbCr, with chroma averaged over 2×2 pixels. Each 8×8 block then goes through a
 * float AAN DCT, is quantised with precomputed divisors, and is Huffman-coded into a BitWriter
 * that appends to the output string. Each Component keeps its own DC predictor from one block to
 * the next.
 */
#include "marketsim/jpeg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace tovrel::marketsim {
namespace {

// clang-format off
// The example tables of the JPEG standard (Annex K), in natural order.
constexpr std::uint8_t kLumaQuant[64] = {
    16, 11, 10, 16,  24,  40,  51,  61,   12, 12, 14, 19,  26,  58,  60,  55,
    14, 13, 16, 24,  40,  57,  69,  56,   14, 17, 22, 29,  51,  87,  80,  62,
    18, 22, 37, 56,  68, 109, 103,  77,   24, 35, 55, 64,  81, 104, 113,  92,
    49, 64, 78, 87, 103, 121, 120, 101,   72, 92, 95, 98, 112, 100, 103,  99,
};
constexpr std::uint8_t kChromaQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99,   18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,   47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,   99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,   99, 99, 99, 99, 99, 99, 99, 99,
};
// The natural index of each coefficient in zigzag order.
constexpr std::uint8_t kZigzag[64] = {
     0,  1,  8, 16,  9,  2,  3, 10, 17, 24, 32, 25, 18, 11,  4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,  6,  7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Each entry counts the codes of length 1 to 16; DC symbols are size categories 0 to 11, so both
// DC tables share kDcValues.
constexpr std::uint8_t kDcLumaBits[16]   = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcValues[12]     = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// HuffmanCodes reads one value for each counted code, so these counts must sum to the length of
// kAcLumaValues (162).
constexpr std::uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
// Each AC symbol byte is run << 4 | size, as encode_block forms it; 0x00 and 0xF0 are looked up
// there directly.
constexpr std::uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
    0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
    0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
    0xf9, 0xfa,
};
constexpr std::uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr std::uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0,
    0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26,
    0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
    0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
    0xf9, 0xfa,
};
// clang-format on

struct HuffmanTable {
    // bits[i] is the number of codes of length i + 1; values lists the symbols in order of rising
    // code length.
    std::span<const std::uint8_t, 16> bits;
    std::span<const std::uint8_t> values;
};

// Code and length for each symbol of a table.
struct HuffmanCodes {
    std::array<std::uint16_t, 256> code{};
    // Symbols the table does not list keep length 0.
    std::array<std::uint8_t, 256> length{};

    // Assigns canonical codes by counting up within each length and shifting left between lengths.
    // With kDcLumaBits, length 1 has no codes and next stays 0. Length 2 gives symbol 0 the code
    // 00. next becomes 1, then 2 after the shift. Length 3 gives symbols 1 to 5 the codes 010 to
    // 110. next becomes 7, then 14, so symbol 6 gets 1110.
    explicit HuffmanCodes(const HuffmanTable& table) {
        unsigned next = 0;
        std::size_t k = 0;
        for (int len = 1; len <= 16; ++len) {
            for (int i = 0; i < table.bits[len - 1]; ++i, ++k) {
                code[table.values[k]] = static_cast<std::uint16_t>(next++);
                length[table.values[k]] = static_cast<std::uint8_t>(len);
            }
            // Appending a zero bit keeps every longer code from starting with a shorter one.
            next <<= 1;
        }
    }
};

// Packs bits most significant first into one byte and appends each full byte to the string.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : m_out(out) {}

    // Writes the low `count` bits of `bits`, highest first: put(0b101, 3) appends 1, 0, 1.
    void put(unsigned bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = static_cast<std::uint8_t>((m_byte << 1) | ((bits >> i) & 1U));
            if (++m_filled == 8)
                emit();
        }
    }
    // Pads the last byte with one bits.
    void flush() {
        // Once flushed, the output is byte-aligned, so a marker can follow.
        while (m_filled != 0)
            put(1, 1);
    }

private:
    void emit() {
        m_out.push_back(static_cast<char>(m_byte));
        if (m_byte == 0xFF)
            m_out.push_back('\0');  // a coded 0xFF byte is stuffed so it reads as no marker
        m_byte = 0;
        m_filled = 0;
    }

    // Held by reference, so the string must outlive the writer.
    std::string& m_out;
    std::uint8_t m_byte = 0;
    int m_filled = 0;
};

// The divisors and code tables may be shared between components; previous_dc must not be.
struct Component {
    const std::array<double, 64>* divisors;
    const HuffmanCodes* dc;
    const HuffmanCodes* ac;
    // The DC predictor starts at 0, as it does at the start of a scan.
    int previous_dc = 0;
};

// Maps quality to a percentage of the base table. Quality 50 gives scale 100, and 16 stays 16.
// Quality 75 gives scale 50, and (16·50 + 50) / 100 = 8. Quality 10 gives scale 500, so 16 becomes
// 80.
std::array<std::uint8_t, 64> scaled(const std::uint8_t (&base)[64], int quality) {
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::array<std::uint8_t, 64> out{};
    for (int i = 0; i < 64; ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp((base[i] * scale + 50) / 100, 1, 255));
    return out;
}

// The scale factors of the AAN fast DCT, whose outputs come out multiplied by them.
constexpr double kAanScale[8] = {1.0, 1.387039845, 1.306562965, 1.175875602,
                                 1.0, 0.785694958, 0.541196100, 0.275899379};

// One 8-point forward DCT in place over d[0], d[step], … d[7 * step] (Arai, Agui, Nakajima).
void fdct8(double* d, int step) {
    // The step lets the same routine transform a row (step 1) or a column (step 8) in place.
    double* p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = d + i * step;
    // The first butterfly stage: sums feed the even outputs and differences feed the odd ones.
    const double t0 = *p[0] + *p[7], t7 = *p[0] - *p[7];
    const double t1 = *p[1] + *p[6], t6 = *p[1] - *p[6];
    const double t2 = *p[2] + *p[5], t5 = *p[2] - *p[5];
    const double t3 = *p[3] + *p[4], t4 = *p[3] - *p[4];

    // The even part sets outputs 0, 4, 2 and 6.
    const double e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
    *p[0] = e10 + e11;
    *p[4] = e10 - e11;
    const double z1 = (e12 + e13) * 0.707106781;
    *p[2] = e13 + z1;
    *p[6] = e13 - z1;

    // The odd part, built from the differences, sets outputs 5, 3, 1 and 7.
    const double o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
    const double z5 = (o10 - o12) * 0.382683433;
    const double z2 = 0.541196100 * o10 + z5;
    const double z4 = 1.306562965 * o12 + z5;
    const double z3 = o11 * 0.707106781;
    const double z11 = t7 + z3, z13 = t7 - z3;
    *p[5] = z13 + z2;
    *p[3] = z13 - z2;
    *p[1] = z11 + z4;
    *p[7] = z11 - z4;
}

// What each coefficient of the fast DCT is multiplied by to come out quantised.
std::array<double, 64> divisors(const std::array<std::uint8_t, 64>& quant) {
    // Folds the quantiser, the AAN output scales and the factor 8 into one multiplier per
    // coefficient. For quant 16 at u = v = 0 the result is 1 / (16·1·1·8) = 1/128.
    std::array<double, 64> out{};
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u)
            out[v * 8 + u] = 1.0 / (quant[v * 8 + u] * kAanScale[v] * kAanScale[u] * 8.0);
    }
    return out;
}

// The number of bits of |value| (the coefficient's size category).
int bit_size(int value) {
    value = value < 0 ? -value : value;
    int n = 0;
    while (value != 0) {
        ++n;
        value >>= 1;
    }
    return n;
}

// Negative values are written as value + 2^size − 1. With size 2, −3 becomes 0 ("00") and 3 stays
// "11", so the leading bit tells the sign.
void put_value(BitWriter& bits, int value, int size) {
    if (value < 0)
        value += (1 << size) - 1;
    bits.put(static_cast<unsigned>(value), size);
}

// Takes the samples by value, because the 2-D DCT (rows, then columns) runs in place.
void encode_block(std::array<double, 64> samples, Component& c, BitWriter& bits) {
    for (int y = 0; y < 8; ++y)
        fdct8(samples.data() + y * 8, 1);
    for (int x = 0; x < 8; ++x)
        fdct8(samples.data() + x, 8);
    std::array<int, 64> q{};
    for (int i = 0; i < 64; ++i)
        q[i] = static_cast<int>(std::lround(samples[i] * (*c.divisors)[i]));

    // Only the change from this component's previous DC is coded. For a previous value of 17 and
    // q[0] = 20, category 2 is written, then the bits "11".
    const int diff = q[0] - c.previous_dc;
    c.previous_dc = q[0];
    const int dc_size = bit_size(diff);
    bits.put(c.dc->code[dc_size], c.dc->length[dc_size]);
    put_value(bits, diff, dc_size);

    int run = 0;
    // The AC coefficients 1 to 63 are read in zigzag order, counting the zeros before each nonzero
    // value.
    for (int i = 1; i < 64; ++i) {
        const int value = q[kZigzag[i]];
        if (value == 0) {
            ++run;
            continue;
        }
        // A run can only hold 15 zeros, so each full 16 zeros costs one 0xF0 symbol.
        while (run > 15) {
            bits.put(c.ac->code[0xF0], c.ac->length[0xF0]);
            run -= 16;
        }
        const int size = bit_size(value);
        // The symbol combines run and size: two zeros before −1 gives 0x21.
        const int symbol = (run << 4) | size;
        bits.put(c.ac->code[symbol], c.ac->length[symbol]);
        put_value(bits, value, size);
        run = 0;
    }
    // End-of-block is written only when trailing zeros remain; a nonzero last coefficient ends the
    // block without one.
    if (run > 0)
        bits.put(c.ac->code[0x00], c.ac->length[0x00]);
}

// Writes the low 16 bits high byte first, as marker lengths are stored.
void put16(std::string& out, int value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void put_bytes(std::string& out, std::initializer_list<int> bytes) {
    for (const int b : bytes)
        out.push_back(static_cast<char>(b));
}

// Writes one table inside the DHT segment: the class/id byte, the sixteen counts, then the
// symbols.
void put_huffman(std::string& out, int table_class_id, const HuffmanTable& table) {
    out.push_back(static_cast<char>(table_class_id));
    for (const std::uint8_t b : table.bits)
        out.push_back(static_cast<char>(b));
    for (const std::uint8_t v : table.values)
        out.push_back(static_cast<char>(v));
}

// Writes SOI, APP0, DQT, SOF0, one DHT holding every table, and SOS, in that order. The tables
// must come in the order kClassIds assumes.
void write_headers(std::string& out, const Raster& p, const std::array<std::uint8_t, 64>& luma,
                   const std::array<std::uint8_t, 64>& chroma,
                   std::span<const HuffmanTable> tables) {
    put_bytes(out, {0xFF, 0xD8});
    // The JFIF APP0 segment: length 16, version 1.1, no density units, a 1:1 density, no
    // thumbnail.
    put_bytes(out, {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
                    0x00, 0x01, 0x00, 0x00});

    put_bytes(out, {0xFF, 0xDB});
    // Length 132 is the 2 length bytes plus two tables, each an id byte and 64 entries; the
    // entries are stored in zigzag order.
    put16(out, 2 + 2 * 65);
    out.push_back('\0');
    for (const std::uint8_t z : kZigzag)
        out.push_back(static_cast<char>(luma[z]));
    out.push_back('\1');
    for (const std::uint8_t z : kZigzag)
        out.push_back(static_cast<char>(chroma[z]));

    put_bytes(out, {0xFF, 0xC0});
    // Length 17 is 8 bytes plus 3 bytes for each of the 3 components.
    put16(out, 17);
    out.push_back('\x08');
    put16(out, p.height);
    put16(out, p.width);
    // Components 1, 2 and 3: Y samples 2×2 and uses quantisation table 0, and Cb and Cr sample 1×1
    // and use table 1.
    put_bytes(out, {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});  // chroma at half resolution

    // High nibble is the class (0 DC, 1 AC) and low nibble the id, matching tables[0..3] as
    // encode_jpeg builds them.
    static constexpr int kClassIds[] = {0x00, 0x10, 0x01, 0x11};
    // With the four standard tables the length is 2 + 4·17 + 12 + 162 + 12 + 162 = 418.
    int length = 2;
    for (const HuffmanTable& s : tables)
        length += 1 + 16 + static_cast<int>(s.values.size());
    put_bytes(out, {0xFF, 0xC4});
    put16(out, length);
    for (std::size_t i = 0; i < tables.size(); ++i)
        put_huffman(out, kClassIds[i], tables[i]);

    put_bytes(out, {0xFF, 0xDA});
    // Length 12 is 6 bytes plus 2 for each component. Y uses DC/AC tables 0/0, and Cb and Cr use
    // 1/1. The scan covers coefficients 0 to 63 with no successive approximation.
    put16(out, 12);
    put_bytes(out, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
}

}  // namespace

std::string encode_jpeg(const Raster& picture, int quality) {
    // The header's quality range is enforced in scaled, which clamps it to 1 to 100.
    const std::array<std::uint8_t, 64> luma = scaled(kLumaQuant, quality);
    const std::array<std::uint8_t, 64> chroma = scaled(kChromaQuant, quality);
    // The index of each table in this array becomes its DHT class/id through kClassIds.
    const HuffmanTable tables[] = {
        {kDcLumaBits, kDcValues},
        {kAcLumaBits, kAcLumaValues},
        {kDcChromaBits, kDcValues},
        {kAcChromaBits, kAcChromaValues},
    };
    const HuffmanCodes dc_luma(tables[0]);
    const HuffmanCodes ac_luma(tables[1]);
    const HuffmanCodes dc_chroma(tables[2]);
    const HuffmanCodes ac_chroma(tables[3]);

    std::string out;
    write_headers(out, picture, luma, chroma, tables);

    const std::array<double, 64> luma_divisors = divisors(luma);
    const std::array<double, 64> chroma_divisors = divisors(chroma);
    Component y_component{&luma_divisors, &dc_luma, &ac_luma};
    Component cb_component{&chroma_divisors, &dc_chroma, &ac_chroma};
    // Cr shares Cb's tables but gets its own Component, because each needs its own DC predictor.
    Component cr_component{&chroma_divisors, &dc_chroma, &ac_chroma};
    BitWriter bits(out);
    // Each unit of 16×16 pixels gives four luma blocks and one block of each chroma part,
    // averaged over 2×2 pixels; edge units repeat the last row and column.
    for (int uy = 0; uy < picture.height; uy += 16) {
        for (int ux = 0; ux < picture.width; ux += 16) {
            // These arrays are rebuilt zeroed for each unit, because the chroma sums below
            // accumulate.
            std::array<double, 256> y_samples{};
            std::array<double, 64> cb{};
            std::array<double, 64> cr{};
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // Coordinates past the edge are clamped. For width 20, the second unit reads
                    // columns 16 to 19, then repeats column 19.
                    const std::uint8_t* px = picture.at(std::min(ux + x, picture.width - 1),
                                                        std::min(uy + y, picture.height - 1));
                    const double r = px[0];
                    const double g = px[1];
                    const double b = px[2];
                    // Y is shifted down by 128 to centre it on zero; the Cb and Cr formulas are
                    // already centred, so they get no shift.
                    y_samples[y * 16 + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128;
                    // Each of the four pixels of a 2×2 square adds a quarter, leaving their
                    // average.
                    cb[(y / 2) * 8 + x / 2] += (-0.168736 * r - 0.331264 * g + 0.5 * b) / 4;
                    cr[(y / 2) * 8 + x / 2] += (0.5 * r - 0.418688 * g - 0.081312 * b) / 4;
                }
            }
            // k = 0 to 3 gives the top-left, top-right, bottom-left and bottom-right blocks, the
            // order of a 2×2-sampled MCU.
            for (int k = 0; k < 4; ++k) {
                std::array<double, 64> block{};
                const int ox = (k % 2) * 8;
                const int oy = (k / 2) * 8;
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 8; ++x)
                        block[y * 8 + x] = y_samples[(oy + y) * 16 + ox + x];
                }
                encode_block(block, y_component, bits);
            }
            encode_block(cb, cb_component, bits);
            encode_block(cr, cr_component, bits);
        }
    }
    // Padding the last byte first leaves the EOI marker byte-aligned.
    bits.flush();
    put_bytes(out, {0xFF, 0xD9});
    return out;
}

}  // namespace tovrel::marketsim
