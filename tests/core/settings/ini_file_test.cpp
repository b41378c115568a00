/*
 * Tests the INI helpers on byte strings and in a scratch home folder. find_ini_value and
 * set_ini_value work on the file text alone. Tables of cases cover case-blind section and key
 * names, CRLF and LF lines, comments, GBK bytes and a limit on value length, and set_ini_value
 * must leave every line it does not touch byte for byte. read_ini_value and write_ini_value apply
 * the same rules to a file path. They take and return UTF-8 while the file holds GBK, and are
 * checked for fallbacks, file creation, stray files and writes the file system refuses.
 */
#include "core/settings/ini_file.h"

#include <unistd.h>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tovrel::settings {
namespace {

using test::TempHome;

// GBK bytes of 真 and of 乚, whose second byte is "]".
constexpr std::string_view kGbkTrue = "\xD5\xE6";
// A lookup that steps byte by byte would take this trail byte for the closing bracket. The
// section-name case expects the whole two-byte name to match instead.
constexpr std::string_view kGbkBracketChar = "\x81\x5D";

TEST(IniFileTest, FindsValues) {
    struct Case {
        const char* name;
        std::string text;
        std::string section;
        std::string key;
        std::optional<std::string> expected;
    };
    // This is exactly kIniValueMaxBytes ASCII bytes, the longest value kept whole. The "cut" cases
    // add one byte: a plain 'b' is dropped, and in the last case max-1 bytes plus a two-byte
    // character make max+1, so the whole character goes rather than its first byte.
    const std::string long_ascii(kIniValueMaxBytes, 'a');
    // nullopt means the key is absent, while "" means the key is present with nothing after '='. A
    // key only counts under its own section header, the first of two equal keys wins, and only the
    // first '=' splits key from value.
    const Case cases[] = {
        {"plain", "[DL_PIC]\r\nfall=3\r\n", "DL_PIC", "fall", "3"},
        {"names ignore case", "[dl_Pic]\r\nFALL=3", "DL_PIC", "fall", "3"},
        {"missing key", "[DL_PIC]\r\nfall=3\r\n", "DL_PIC", "qcl", std::nullopt},
        {"missing section", "[SAVE]\r\ntype=5\r\n", "DL_PIC", "type", std::nullopt},
        {"key of the next section", "[DL_PIC]\r\nfall=3\r\n[SAVE]\r\ntype=5", "DL_PIC", "type",
         std::nullopt},
        {"empty value is present", "[DL_PIC]\r\nqcllr=\r\n", "DL_PIC", "qcllr", ""},
        {"blanks around names and value", "  [ DL_PIC ]\r\n\tfall = 2 \r\n", "DL_PIC", "fall", "2"},
        {"first of two keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
        {"comment is no key", "[A]\r\n;k=1\r\n", "A", "k", std::nullopt},
        {"line breaks of LF only", "[A]\nx=1\nk=2\n", "A", "k", "2"},
        {"equals inside the value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        {"GBK value", "[DL_PIC]\r\ndownload=" + std::string(kGbkTrue), "DL_PIC", "download", "真"},
        {"GBK trail byte ] in a section name", "[" + std::string(kGbkBracketChar) + "]\r\nk=1",
         "乚", "k", "1"},
        {"longest value kept", "[A]\r\nk=" + long_ascii, "A", "k", long_ascii},
        {"longer value cut", "[A]\r\nk=" + long_ascii + "b", "A", "k", long_ascii},
        {"cut never splits a character", "[A]\r\nk=" + long_ascii.substr(1) + std::string(kGbkTrue),
         "A", "k", long_ascii.substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Section and key are passed in UTF-8 and matched against GBK bytes in the text, and the
        // value comes back as UTF-8, as the GBK cases show.
        EXPECT_EQ(find_ini_value(c.text, c.section, c.key), c.expected);
    }
}

TEST(IniFileTest, SetsValuesAndKeepsOtherLines) {
    struct Case {
        const char* name;
        std::string before;
        std::string section;
        std::string key;
        std::string value;
        std::string after;
    };
    // A new key goes right after the section's last key line, ahead of blank lines and a trailing
    // comment. A missing section is appended after the last line, with CRLF added only where the
    // text already ended with one. An empty file gets a full CRLF-ended section.
    const Case cases[] = {
        {"replace, no final line break kept", "[DL_PIC]\r\nfall=3\r\n[SAVE]\r\ntype=5", "SAVE",
         "type", "4", "[DL_PIC]\r\nfall=3\r\n[SAVE]\r\ntype=4"},
        {"replace, final line break kept", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", "9",
         "[A]\r\nk=9\r\nj=2\r\n"},
        {"replace keeps the file's spelling and indentation", "[dl_pic]\r\n  Download =1\r\n",
         "DL_PIC", "download", "2", "[dl_pic]\r\n  Download =2\r\n"},
        {"replace keeps LF lines", "[A]\n;note\nk=1\n", "A", "k", "2", "[A]\n;note\nk=2\n"},
        {"add to the last section without line break", "[A]\r\na=1", "A", "b", "2",
         "[A]\r\na=1\r\nb=2"},
        {"add after the section's last line, before blank lines",
         "[A]\r\na=1\r\n\r\n[B]\r\nc=3\r\n", "A", "b", "2",
         "[A]\r\na=1\r\nb=2\r\n\r\n[B]\r\nc=3\r\n"},
        {"add before a comment that ends the section", "[A]\r\na=1\r\n; B follows\r\n[B]", "A", "b",
         "2", "[A]\r\na=1\r\nb=2\r\n; B follows\r\n[B]"},
        {"add to an empty section", "[A]\r\n[B]\r\n", "A", "k", "1", "[A]\r\nk=1\r\n[B]\r\n"},
        {"new section after an open end", "[A]\r\na=1", "B", "b", "2", "[A]\r\na=1\r\n[B]\r\nb=2"},
        {"new section after a line break", "[A]\r\na=1\r\n", "B", "b", "2",
         "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"new file", "", "SAVE", "type", "5", "[SAVE]\r\ntype=5\r\n"},
        {"GBK value", "[A]\r\nk=\r\n", "A", "k", "真",
         "[A]\r\nk=" + std::string(kGbkTrue) + "\r\n"},
        {"empty value", "[A]\r\nk=1\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole returned text is compared, so any change to bytes outside the edited line
        // fails the case.
        EXPECT_EQ(set_ini_value(c.before, c.section, c.key, c.value), c.after);
    }
}

TEST(IniFileTest, RefusesLineBreaksThatWouldForgeLines) {
    // A CR or LF in the value, key or section would let one call add lines of its own, such as a
    // second [SAVE] header. Each of these three calls yields nullopt instead of a text.
    EXPECT_EQ(set_ini_value("[A]\r\n", "A", "k", "x\r\n[SAVE]\r\ntype=4"), std::nullopt);
    EXPECT_EQ(set_ini_value("[A]\r\n", "A", "k\n", "x"), std::nullopt);
    EXPECT_EQ(set_ini_value("[A]\r\n", "A\r", "k", "x"), std::nullopt);
}

TEST(IniFileTest, ReadsAndWritesFiles) {
    TempHome home;
    const auto ini = home.path() / "options.ini";
    // The file does not exist yet, so the fallback comes back, and it is "" when no fallback is
    // passed.
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "download", "真"), "真");
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "download"), "");

    const std::string link = "http://例子.cn/淘宝 链接?a=1";
    ASSERT_TRUE(write_ini_value(ini, "DL_PIC", "qcllr", link));
    // The section is named in another case here, so the existing [DL_PIC] must be reused rather
    // than a second one added. The new key keeps the spelling QCL, and the case-blind read below
    // still finds it.
    ASSERT_TRUE(write_ini_value(ini, "dl_pic", "QCL", "3"));
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "qcllr"), link);
    EXPECT_EQ(read_ini_value(ini, "Dl_Pic", "qcl", "x"), "3");
    // The link's non-ASCII text is stored as the two-byte sequences shown, while ASCII, the space
    // and the query stay as typed. The read above still returned the UTF-8 link.
    EXPECT_EQ(home.read("options.ini"),
              "[DL_PIC]\r\nqcllr=http://\xC0\xFD\xD7\xD3.cn/\xCC\xD4\xB1\xA6 \xC1\xB4\xBD\xD3?a=1"
              "\r\nQCL=3\r\n");

    // Nothing but the file is left in the folder (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(IniFileTest, ReportsWritesThatCannotHappen) {
    TempHome home;
    std::string error;
    // The parent folder does not exist, so the write fails and fills the optional error string.
    EXPECT_FALSE(write_ini_value(home.path() / "missing" / "options.ini", "A", "k", "1", &error));
    EXPECT_FALSE(error.empty());

    std::filesystem::create_directories(home.path() / "folder.ini");
    // A folder stands where the file should be: writing fails, and reading falls back to the
    // default, as for a missing file.
    EXPECT_FALSE(write_ini_value(home.path() / "folder.ini", "A", "k", "1"));
    EXPECT_EQ(read_ini_value(home.path() / "folder.ini", "A", "k", "fb"), "fb");

    if (::geteuid() != 0) {  // root writes anywhere
        const auto ini = home.write("ro/options.ini", "[A]\r\nk=1");
        // Read and execute without write on the folder make the write fail. The file must keep its
        // old content afterwards.
        std::filesystem::permissions(home.path() / "ro", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        EXPECT_FALSE(write_ini_value(ini, "A", "k", "2"));
        // Write rights on the folder come back, since a file inside it cannot be removed without
        // them.
        std::filesystem::permissions(home.path() / "ro", std::filesystem::perms::owner_all);
        EXPECT_EQ(home.read("ro/options.ini"), "[A]\r\nk=1");
    }
}

}  // namespace
}  // namespace tovrel::settings
