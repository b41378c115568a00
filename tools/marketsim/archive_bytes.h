#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Archives as the simulator's services send them: stored (uncompressed) ZIP files and gzip
// streams.

namespace tovrel::marketsim {

/// One file of a ZIP archive. The name goes in exactly as given, so tests can build hostile
/// archives too.
struct ZipEntry {
    std::string name;
    std::string data;
    bool symlink = false;  ///< a Unix symbolic link whose target is data
};

/// A ZIP archive holding the entries uncompressed, made on a Unix system.
std::string stored_zip(const std::vector<ZipEntry>& entries);

/// A run of zero bytes as one raw deflate stream, with what a ZIP entry records of it.
struct DeflatedZeros {
    std::string data;
    std::uint32_t crc = 0;
    std::uint32_t count = 0;
};

/// Deflates `count` zero bytes (a few hundred kilobytes for 128 MB), holding at most a
/// megabyte of them at a time.
DeflatedZeros deflate_zeros(std::uint32_t count);

/// A ZIP archive of one deflated entry: small on the wire, huge unpacked.
std::string deflated_zip(std::string_view name, const DeflatedZeros& zeros);

/// The bytes as one gzip stream.
std::string gzip_bytes(std::string_view bytes);

}  // namespace tovrel::marketsim
