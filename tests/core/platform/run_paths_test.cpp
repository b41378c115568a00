#include "core/platform/run_paths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tovrel::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(RunPathsTest, NamesEveryFileUnderTheRunDirectory) {
    const RunPaths paths("/home/s/tovrel");
    EXPECT_EQ(paths.settings_file(), fs::path("/home/s/tovrel/options/options.ini"));
    EXPECT_EQ(paths.endpoints_file(), fs::path("/home/s/tovrel/options/endpoints.ini"));
    EXPECT_EQ(paths.cookies_file(), fs::path("/home/s/tovrel/options/cookies.txt"));
    EXPECT_EQ(paths.category_cache_file("50010850"),
              fs::path("/home/s/tovrel/options/50010850.txt"));
    EXPECT_EQ(paths.spreadsheet_file(), fs::path("/home/s/tovrel/temp.xlsx"));
}

TEST(RunPathsTest, TheProgramFolderUnlessItCannotHoldTheOptions) {
    test::TempHome home;
    const ScopedEnv data("XDG_DATA_HOME", (home.path() / "data").string());
    // A folder the program may write: the options go beside the program.
    const fs::path portable = home.path() / "portable";
    fs::create_directories(portable);
    EXPECT_EQ(default_run_directory(portable), portable);
    EXPECT_TRUE(fs::is_directory(portable / "options"));
    // No options folder can be made under /proc, not even by root: the user's data folder.
    EXPECT_EQ(default_run_directory("/proc/tovrel-installed"), home.path() / "data" / "tovrel");
}

}  // namespace
}  // namespace tovrel::platform
