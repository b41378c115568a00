/*
 * Checks windows_import_folder and forbidden_in_windows_name. Only a full path on a lettered drive
 * is accepted, and it is normalised to upper case, backslashes, single separators, trimmed spaces
 * and a trailing backslash. When a text is rejected, a reason is written to why.
 */
#include "core/settings/import_folder_setting.h"

#include <gtest/gtest.h>

namespace tovrel::settings {
namespace {

TEST(ImportFolder, OnlyAFullWindowsPathOnADriveIsTaken) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // Rejected cases: relative, drive-relative, root-relative, network-share and POSIX paths; a
    // non-letter drive; "." and ".." segments; reserved characters; a tab; a segment ending in a
    // dot; and a character GBK cannot encode.
    const Case cases[] = {
        {"D:\\数据包\\", "D:\\数据包\\"},
        {"d:/数据包", "D:\\数据包\\"},
        {" E:\\a b\\\\c\\ ", "E:\\a b\\c\\"},
        {"C:\\", "C:\\"},
        {"", std::nullopt},
        {"数据包", std::nullopt},
        {"D:数据包", std::nullopt},
        {"\\数据包", std::nullopt},
        {"\\\\server\\share", std::nullopt},
        {"/home/me/pkg", std::nullopt},
        {"1:\\pkg", std::nullopt},
        {"D:\\a\\..\\b", std::nullopt},
        {"D:\\a\\.\\b", std::nullopt},
        {"D:\\a?b", std::nullopt},
        {"D:\\a\"b", std::nullopt},
        {"D:\\a|b", std::nullopt},
        {"D:\\a:b", std::nullopt},
        {"D:\\a\tb", std::nullopt},
        {"D:\\ab.\\c", std::nullopt},
        {"D:\\😀", std::nullopt},  // GBK holds no emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(windows_import_folder(c.text, &why), c.expected);
        // why stays empty exactly when the text is accepted.
        EXPECT_EQ(why.empty(), c.expected.has_value()) << why;
    }
}

TEST(ImportFolder, OnlyControlsAndWindowsReservedCharactersAreForbidden) {
    // A string_view of the literal leaves out its terminating NUL, so only the listed bytes are
    // checked.
    for (const char c : std::string_view("<>:\"|?*\t\x7f\x01")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_TRUE(forbidden_in_windows_name(c));
    }
    // Both slashes, the dot and the high byte 0xE6 are allowed; the reserved set covers only
    // control and reserved characters.
    for (const char c : std::string_view("aZ0 .-_\\/\xe6")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(forbidden_in_windows_name(c));
    }
}

}  // namespace
}  // namespace tovrel::settings
