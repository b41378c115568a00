/*
 * Builds gzip streams with zlib and checks GzipInflate on them: full round trips, empty output for
 * input that is not a gzip stream, the decoded start of a stream that is cut off or damaged, full
 * output despite a wrong trailer CRC, and a cap on output length. sample supplies repeatable text,
 * so every run packs the same bytes.
 */
#include "core/text/gzip.h"

#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tovrel::text {
namespace {

// Adding 16 to the window bits makes deflateInit2 write a gzip header and trailer rather than a
// zlib wrapper.
std::string gzip(const std::string& data) {
    z_stream zs{};
    EXPECT_EQ(
        deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // The buffer is deflateBound plus slack, so a single deflate call with Z_FINISH can complete.
    // The string is then cut to total_out.
    std::string out(deflateBound(&zs, data.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

/// Text that compresses but not into nothing: more than one 8192-byte piece either way.
std::string sample(std::size_t size) {
    std::string s;
    // The fixed seed makes the text identical on every run. The extra letter drawn from higher
    // bits varies each record so the text does not shrink to almost nothing.
    unsigned x = 12345;
    while (s.size() < size) {
        x = x * 1103515245u + 12345u;
        s += "{\"skuId\":" + std::to_string(x % 100000) + ",\"price\":\"" +
             std::to_string(x % 997) + ".00\"}";
        s += static_cast<char>('a' + (x >> 16) % 26);
    }
    s.resize(size);
    return s;
}

TEST(GzipInflate, RoundTrips) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8192},
                                   std::size_t{100000}, std::size_t{300000}}) {
        SCOPED_TRACE(size);
        const std::string data = sample(size);
        // EXPECT_TRUE on == keeps a failure from printing hundreds of kilobytes.
        EXPECT_TRUE(GzipInflate(gzip(data)) == data);
    }
}

TEST(GzipInflate, BadInput) {
    EXPECT_EQ(GzipInflate(""), "");
    // Any input without a gzip header gives an empty string.
    EXPECT_EQ(GzipInflate("this is not gzip at all"), "");
    // A raw zlib stream is not a gzip stream.
    EXPECT_EQ(GzipInflate(std::string("\x78\x9c\x4b\x04\x00\x00\x62\x00\x62", 9)), "");
}

/// True when part is where whole starts (compared quietly: the texts are long).
bool starts(const std::string& whole, const std::string& part) {
    return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

TEST(GzipInflate, CutOffStreamGivesWhatCameBefore) {
    const std::string data = sample(200000);
    const std::string packed = gzip(data);
    // The first half of the packed bytes must still yield a non-empty, shorter, exact start of the
    // original.
    const std::string out = GzipInflate(packed.substr(0, packed.size() / 2));
    EXPECT_FALSE(out.empty());
    EXPECT_LT(out.size(), data.size());
    EXPECT_TRUE(starts(data, out));
}

TEST(GzipInflate, BadChecksumKeepsTheOutput) {
    const std::string data = sample(50000);
    std::string packed = gzip(data);
    // Only the checksum changes; the deflate data stays intact, and GzipInflate must still return
    // all of it.
    packed[packed.size() - 8] ^= 0x55;  // the CRC-32 of the trailer
    EXPECT_TRUE(GzipInflate(packed) == data);
}

TEST(GzipInflate, DamagedStreamStopsWithoutHarm) {
    const std::string data = sample(200000);
    std::string packed = gzip(data);
    // Sixty-four 0xFF bytes overwrite the middle of the stream, so decoding stops early but must
    // keep at least the first 1000 correct bytes.
    for (std::size_t i = packed.size() / 2; i < packed.size() / 2 + 64; ++i)
        packed[i] = '\xFF';
    const std::string out = GzipInflate(packed);
    // What came before the damage is intact; what the damage decodes to is unknowable.
    EXPECT_LT(out.size(), data.size());
    ASSERT_GT(out.size(), 1000u);
    EXPECT_TRUE(starts(data, out.substr(0, 1000)));
}

TEST(GzipInflate, OutputIsCapped) {
    const std::string data(1 << 20, 'z');
    const std::string packed = gzip(data);
    // The second argument caps the decoded size. 1000 gives the first 1000 bytes and 0 gives
    // empty. A limit equal to the full 1 MiB returns everything, and one less drops only the last
    // byte.
    EXPECT_EQ(GzipInflate(packed, 1000), data.substr(0, 1000));
    EXPECT_EQ(GzipInflate(packed, 0), "");
    EXPECT_TRUE(GzipInflate(packed, 1 << 20) == data);
    EXPECT_TRUE(GzipInflate(packed, (1 << 20) - 1) == data.substr(0, (1 << 20) - 1));
}

}  // namespace
}  // namespace tovrel::text
