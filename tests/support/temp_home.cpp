/*
 * Gives each test a private folder under the system temporary folder, deleted on destruction, with
 * whole-file write and read helpers. It also reads checked-in fixtures below the source tree,
 * inflating the gzip copy when only that exists.
 */
#include "support/temp_home.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include "core/text/gzip.h"

namespace tovrel::test {

// The process id, a per-process counter and a random number keep folders distinct across parallel
// test processes and across objects made in one process.
TempHome::TempHome() {
    static std::atomic<int> counter{0};
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() /
             ("tovrel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempHome::~TempHome() {
    // Owner permissions are restored on the home folder first, so a test that removed them does
    // not block removal. Errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempHome::write(std::string_view relative, std::string_view bytes) const {
    auto file = m_path / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string TempHome::read(std::string_view relative) const {
    return read_file(m_path / std::filesystem::path(std::string(relative)));
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::filesystem::path realpages_dir() {
    return std::filesystem::path(TOVREL_SOURCE_DIR) / "tests" / "fixtures" / "realpages";
}

std::string read_fixture(std::string_view relative) {
    const auto file = std::filesystem::path(TOVREL_SOURCE_DIR) / "tests" / "fixtures" /
                      std::filesystem::path(std::string(relative));
    // Large captured pages are kept gzip-compressed; callers name them as they were.
    if (!std::filesystem::exists(file)) {
        // This runs only when the plain file is absent. A missing or empty .gz falls through to
        // read_file, which then yields an empty string.
        const auto packed = read_file(file.string() + ".gz");
        if (!packed.empty()) {
            return text::GzipInflate(packed);
        }
    }
    return read_file(file);
}

}  // namespace tovrel::test
