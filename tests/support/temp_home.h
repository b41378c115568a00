#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tovrel::test {

/// A fresh run directory under the system's temporary folder, removed with its contents when
/// the object goes away.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// Writes bytes to a file below the home, creating folders as needed.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
    /// Reads a whole file below the home ("" when it cannot be read).
    std::string read(std::string_view relative) const;

private:
    std::filesystem::path m_path;
};

/// Reads a whole file as bytes ("" when it cannot be read).
std::string read_file(const std::filesystem::path& path);

/// The folder of the real marketplace captures under tests/fixtures.
std::filesystem::path realpages_dir();

/// Reads a file under tests/fixtures; a file stored as "<name>.gz" is inflated.
std::string read_fixture(std::string_view relative);

}  // namespace tovrel::test
