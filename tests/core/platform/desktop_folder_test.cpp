/*
 * Checks desktop_from_user_dirs with /home/u as home: a quoted XDG_DESKTOP_DIR value, absolute or
 * under $HOME, is taken, while a missing key, an unquoted value or a relative path gives an empty
 * path.
 */
#include "core/platform/desktop_folder.h"

#include <gtest/gtest.h>

namespace tovrel::platform {
namespace {

TEST(DesktopFolderTest, ReadsUserDirs) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"home relative", "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "/home/u/桌面"},
        {"absolute", "XDG_DESKTOP_DIR=\"/data/desk\"\r\n", "/data/desk"},
        {"home itself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/u"},
        {"other keys only", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
        {"unquoted", "XDG_DESKTOP_DIR=$HOME/Desktop\n", ""},
        {"relative", "XDG_DESKTOP_DIR=\"Desktop\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop_from_user_dirs(c.text, "/home/u"), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace tovrel::platform
