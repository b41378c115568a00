/*
 * Checks read_file and write_all on files in a temporary home. read_file returns the whole
 * content, byte for byte, or nullopt when the file cannot be read. write_all reports whether every
 * byte reached the descriptor.
 */
#include "core/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tovrel::platform {
namespace {

TEST(ReadFile, WholeFilesAndWhatCannotBeRead) {
    test::TempHome home;
    const std::string binary("a\0b\r\n\xFF", 6);
    // A file of 3 MiB plus 7 bytes must come back whole, odd tail included.
    const std::string large(3 * 1024 * 1024 + 7, 'x');
    home.write("binary.bin", binary);
    home.write("empty.txt", "");
    home.write("large.txt", large);
    std::filesystem::create_directories(home.path() / "folder");
    struct Case {
        const char* name;
        const char* relative;
        // nullopt stands for unreadable, while an empty string is a real, empty file.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"bytes kept as they are, NUL and CR included", "binary.bin", binary},
        {"an empty file is empty, not missing", "empty.txt", std::string()},
        {"a large file whole", "large.txt", large},
        {"a missing file", "missing.txt", std::nullopt},
        {"below a missing folder", "nowhere/missing.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_file(home.path() / c.relative), c.expected);
    }
}

TEST(ReadFile, AFileWithoutReadPermission) {
    // Root ignores permission bits, so the failure below could not be seen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    test::TempHome home;
    const std::filesystem::path file = home.write("secret.txt", "s");
    // Mode 0200 lets the owner write the file but not read it.
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
    EXPECT_EQ(read_file(file), std::nullopt);
}

TEST(WriteAll, EveryByteReachesTheFile) {
    test::TempHome home;
    const std::filesystem::path file = home.path() / "out.bin";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string bytes(1024 * 1024 + 3, '\x7F');
    EXPECT_TRUE(write_all(fd, bytes));
    // Writing zero bytes counts as success.
    EXPECT_TRUE(write_all(fd, ""));
    ::close(fd);
    EXPECT_EQ(read_file(file), bytes);
    // -1 is never a valid descriptor, so the write must report failure.
    EXPECT_FALSE(write_all(-1, "x"));
}

}  // namespace
}  // namespace tovrel::platform
