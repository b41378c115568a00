/*
 * Builds ZIP and gzip bytes in memory. stored_zip and deflated_zip turn their entries into Packed
 * records for assemble, which writes each local header and its data, gathers the central directory
 * alongside, and ends with the end record. deflate_zeros compresses a run of zero bytes and keeps
 * its CRC; deflated_zip wraps that as one entry whose unpacked size can far exceed its stored
 * size. Every entry gets the same fixed time stamp, so equal input gives equal bytes.
 */
#include "marketsim/archive_bytes.h"

#include <algorithm>
#include <cstdint>

#include <zlib.h>

namespace tovrel::marketsim {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentral = 0x06054b50;
constexpr std::uint16_t kVersion = 20;
// The high byte 3 marks the attributes as Unix ones, so readers take the mode stored in the
// external attributes.
constexpr std::uint16_t kMadeOnUnix = (3 << 8) | kVersion;
// General-purpose bit 11 marks entry names as UTF-8.
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kDosTime = (9 << 11) | (5 << 5);                 // 09:05:00
constexpr std::uint16_t kDosDate = ((2015 - 1980) << 9) | (4 << 5) | 1;  // 2015-04-01
// Unix st_mode values for a regular file with 644 permissions and for a symbolic link with 777.
constexpr std::uint32_t kRegularMode = 0100644;
constexpr std::uint32_t kLinkMode = 0120777;

// Little-endian, as every ZIP field is: 0x0800 is written as 0x00 then 0x08.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// One entry as it goes into the archive: its bytes as stored, and what they unpack to.
struct Packed {
    // These are views into the caller's data, so assemble must run while that data lives.
    std::string_view name;
    std::string_view data;
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // unpacked
    bool symlink = false;
};

// The fields local and central headers share, from "version needed" to the name length.
void put_common(std::string& out, const Packed& e) {
    put16(out, kVersion);
    put16(out, kUtf8Names);
    put16(out, e.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, e.crc);
    // The compressed size is the stored data's length and the uncompressed size is e.size; the two
    // differ only for deflated entries.
    put32(out, static_cast<std::uint32_t>(e.data.size()));
    put32(out, e.size);
    put16(out, static_cast<std::uint16_t>(e.name.size()));
    put16(out, 0);  // extra field
}

std::string assemble(const std::vector<Packed>& entries) {
    std::string out;
    std::string central;
    for (const Packed& e : entries) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, kLocalHeader);
        put_common(out, e);
        out += e.name;
        out += e.data;

        put32(central, kCentralHeader);
        put16(central, kMadeOnUnix);
        put_common(central, e);
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // The Unix mode goes in the high 16 bits of the external attributes.
        put32(central, (e.symlink ? kLinkMode : kRegularMode) << 16);
        put32(central, offset);
        central += e.name;
    }
    // Offsets and sizes are written as 32-bit fields and entry counts as 16-bit ones, with no
    // ZIP64 records.
    const auto central_offset = static_cast<std::uint32_t>(out.size());
    out += central;
    // The end record holds both disk numbers as 0, the entry count on this disk and in total, the
    // directory's size and offset, and a comment length of 0.
    put32(out, kEndOfCentral);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, central_offset);
    put16(out, 0);
    return out;
}

}  // namespace

std::string stored_zip(const std::vector<ZipEntry>& entries) {
    std::vector<Packed> packed;
    for (const ZipEntry& e : entries) {
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        packed.push_back(
            {e.name, e.data, 0, crc, static_cast<std::uint32_t>(e.data.size()), e.symlink});
    }
    return assemble(packed);
}

DeflatedZeros deflate_zeros(std::uint32_t count) {
    z_stream stream{};
    // Negative window bits: a raw deflate stream, as a ZIP entry holds it.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    DeflatedZeros out;
    out.count = count;
    // One mebibyte of zeros is fed in repeatedly, and the CRC advances over the same bytes, so 3
    // MiB means three feeds. Z_FINISH is passed once the last input is handed over, and each call
    // drains up to 64 KiB of output until the stream ends.
    const std::string zeros(1u << 20, '\0');
    uLong crc = crc32(0, nullptr, 0);
    std::uint32_t left = count;
    std::string buffer(1u << 16, '\0');
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (stream.avail_in == 0 && left > 0) {
            const auto n = static_cast<uInt>(std::min<std::size_t>(left, zeros.size()));
            crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), n);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream.avail_in = n;
            left -= n;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        rc = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress this call, so it is not fatal.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            deflateEnd(&stream);
            return {};
        }
        out.data.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    out.crc = static_cast<std::uint32_t>(crc);
    return out;
}

std::string deflated_zip(std::string_view name, const DeflatedZeros& zeros) {
    return assemble({{name, zeros.data, 8, zeros.crc, zeros.count, false}});
}

std::string gzip_bytes(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits plus 16 asks zlib for the gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    // deflateBound sizes the output so that one Z_FINISH call can finish the stream; any other
    // result gives an empty string.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(rc == Z_STREAM_END ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

}  // namespace tovrel::marketsim
