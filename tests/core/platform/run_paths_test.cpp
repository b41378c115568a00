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

TEST(RunPathsTest, AnInstalledProgramFindsItsDataBesideItsFolder) {
    test::TempHome home;
    const fs::path prefix = home.path() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "tovrel");
    fs::create_directories(home.path() / "build" / "src" / "cli");
    fs::create_directories(home.path() / "other" / "bin");
    struct Case {
        fs::path program_folder;
        fs::path data;
    };
    const Case cases[] = {
        {prefix / "bin", prefix / "share" / "tovrel"},
        {prefix / "bin" / "", prefix / "share" / "tovrel"},
        {prefix / "bin" / ".." / "bin", prefix / "share" / "tovrel"},
        // A build folder, and a bin folder with no data beside it, are not installations.
        {home.path() / "build" / "src" / "cli", {}},
        {home.path() / "other" / "bin", {}},
        {home.path() / "missing" / "bin", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(installed_data_folder(c.program_folder), c.data) << c.program_folder;
    }
}

TEST(RunPathsTest, AnInstalledProgramKeepsItsOptionsInTheUsersDataFolder) {
    test::TempHome home;
    const fs::path prefix = home.path() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "tovrel");
    {
        // Its folder could hold the options (root may write anywhere); it is not used.
        const ScopedEnv data("XDG_DATA_HOME", (home.path() / "data").string());
        EXPECT_EQ(default_run_directory(prefix / "bin"), home.path() / "data" / "tovrel");
        EXPECT_FALSE(fs::exists(prefix / "bin" / "options"));
    }
    {
        // Without a usable XDG_DATA_HOME, the data folder under HOME.
        const ScopedEnv data("XDG_DATA_HOME", "relative/data");
        const ScopedEnv user("HOME", (home.path() / "user").string());
        EXPECT_EQ(default_run_directory(prefix / "bin"),
                  home.path() / "user" / ".local" / "share" / "tovrel");
    }
}

}  // namespace
}  // namespace tovrel::platform
