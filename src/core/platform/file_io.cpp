/*
 * Reads a whole file into memory and writes a whole buffer to a descriptor, each looping until
 * done or failed.
 */
#include "core/platform/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace tovrel::platform {

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() marks a read error here; reaching the end of the file is expected.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A short write leaves the rest for the next pass; EINTR retries the same bytes.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace tovrel::platform
