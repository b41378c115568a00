/*
 * Checks replace_file_contents: the file ends with exactly the new bytes, its mode follows the
 * FileAccess rule, no temporary file stays in the folder, and a failure returns false with a
 * reason. The umask is cleared for the mode cases so that every mode observed comes from the
 * writer.
 */
#include "core/platform/replace_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tovrel::platform {
namespace {

// Sets the process's umask for one test and puts the old one back.
class ScopedUmask {
public:
    // umask returns the previous mask, which is kept for the destructor.
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    // Copying is deleted so that only one object restores the mask.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

mode_t mode_of(const std::filesystem::path& file) {
    struct stat st {};
    // Keeps the permission, setuid, setgid and sticky bits, and gives 0 when stat fails.
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ReplaceFile, ContentsAndPermissions) {
    // Nothing taken away by the umask, so every mode seen comes from the writer itself.
    const ScopedUmask no_mask(0);
    struct Case {
        const char* name;
        std::optional<mode_t> old_mode;  // nullopt: no file before
        FileAccess access;
        mode_t expected_mode;
    };
    // clang-format off
    const Case cases[] = {
        {"a new file gets the usual mode",     std::nullopt, FileAccess::Usual,     0666},
        {"an existing file keeps its mode",    0640,         FileAccess::Usual,     0640},
        {"a new private file is owner-only",   std::nullopt, FileAccess::OwnerOnly, 0600},
        {"a readable file becomes owner-only", 0644,         FileAccess::OwnerOnly, 0600},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempHome home;
        const std::filesystem::path file = home.path() / "file.txt";
        if (c.old_mode) {
            // The old contents are longer than "new", so any leftover tail would show up in the
            // comparison below.
            home.write("file.txt", "old contents that are longer");
            std::filesystem::permissions(file, std::filesystem::perms(*c.old_mode));
        }
        std::string error;
        ASSERT_TRUE(replace_file_contents(file, "new", &error, c.access)) << error;
        EXPECT_EQ(test::read_file(file), "new");
        EXPECT_EQ(mode_of(file), c.expected_mode);
        // Only file.txt may remain in the folder after the replace.
        for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
            EXPECT_EQ(entry.path().filename(), "file.txt") << "temporary file left behind";
        }
    }
}

TEST(ReplaceFile, FailsWithAReasonAndLeavesNothing) {
    test::TempHome home;
    home.write("folder/inside.txt", "x");
    std::string error;
    // The target is a folder with a file inside it, so it cannot be replaced.
    EXPECT_FALSE(replace_file_contents(home.path() / "folder", "new", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(replace_file_contents(home.path() / "missing" / "file.txt", "new", &error,
                                       FileAccess::OwnerOnly));
    EXPECT_FALSE(error.empty());
    // The failed replace of the folder left its file untouched.
    EXPECT_EQ(test::read_file(home.path() / "folder" / "inside.txt"), "x");
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        EXPECT_EQ(entry.path().filename(), "folder") << "temporary file left behind";
    }
}

}  // namespace
}  // namespace tovrel::platform
