#pragma once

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

/// The bytes as one gzip stream.
std::string gzip_bytes(std::string_view bytes);

}  // namespace tovrel::marketsim
