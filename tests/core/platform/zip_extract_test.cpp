/*
 * Checks is_plain_file_name and extract_plain_files on archives built by marketsim::stored_zip in
 * a temporary home. extract_plain_files writes only entries with plain names that pass the size
 * cap and the optional filter, and reports counts of written and skipped entries. A file that is
 * not an archive leaves opened false.
 */
#include "core/platform/zip_extract.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketsim/archive_bytes.h"
#include "support/temp_home.h"

namespace tovrel::platform {
namespace {

using marketsim::ZipEntry;

// Paths are relative to the root and sorted, so a nested entry would show up as sub/x.txt.
std::vector<std::string> files_below(const std::filesystem::path& root) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        out.push_back(std::filesystem::relative(e.path(), root).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ZipExtract, PlainNames) {
    struct Case {
        const char* name;
        bool plain;
    };
    // Empty names, dot names, separators of either kind, a trailing slash and a newline are
    // rejected. "..x" stays plain because it is not exactly ".." and has no separator.
    const Case cases[] = {
        {"50010850.txt", true}, {"a b.txt", true}, {"", false},         {".", false},
        {"..", false},          {"../x", false},   {"/abs.txt", false}, {"sub/x.txt", false},
        {"..\\x", false},       {"dir/", false},   {"a\nb", false},     {"..x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_plain_file_name(c.name), c.plain);
    }
}

// Only plain regular files land in the folder; nothing steers a path outside it.
TEST(ZipExtract, HostileEntriesAreSkipped) {
    test::TempHome home;
    const auto outside = home.path() / "outside";
    const auto folder = home.path() / "options";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(outside);
    const std::string absolute = (outside / "absolute.txt").string();
    // The absolute entry points at a real folder outside the target, so an escape would be visible
    // there. The entry flagged true is the one that is not a regular file.
    const auto archive = home.write("a.zip", marketsim::stored_zip({
                                                 {"good.txt", "good"},
                                                 {"../escaped.txt", "x"},
                                                 {absolute, "x"},
                                                 {"sub/nested.txt", "x"},
                                                 {"link.txt", "/etc/passwd", true},
                                                 {"big.txt", std::string(200, 'b')},
                                                 {"small.txt", "small"},
                                             }));

    // With a cap of 100, big.txt (200 bytes) is skipped. Together with the escape, the absolute
    // path, the nested name and the link, that makes 5 skipped entries, leaving good.txt and
    // small.txt.
    const ZipExtractResult result = extract_plain_files(archive, folder, 100);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.skipped, 5);
    EXPECT_EQ(files_below(folder), (std::vector<std::string>{"good.txt", "small.txt"}));
    EXPECT_EQ(test::read_file(folder / "good.txt"), "good");
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "escaped.txt"));
}

TEST(ZipExtract, TheCapCountsEveryEntryAndAcceptFilters) {
    test::TempHome home;
    const auto folder = home.path() / "options";
    std::filesystem::create_directories(folder);
    const auto archive = home.write("a.zip", marketsim::stored_zip({{"1.txt", std::string(60, 'a')},
                                                                    {"2.txt", std::string(60, 'b')},
                                                                    {"3.txt", std::string(40, 'c')},
                                                                    {"skip.ini", "x"}}));
    // The cap is a running total: 1.txt brings 60, 2.txt would make 120 and is skipped, and 3.txt
    // brings exactly 100 and is written. skip.ini fails the filter, so 2 entries are skipped.
    const ZipExtractResult result = extract_plain_files(
        archive, folder, 100, [](std::string_view name) { return name.ends_with(".txt"); });
    EXPECT_EQ(files_below(folder), (std::vector<std::string>{"1.txt", "3.txt"}));
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.skipped, 2);
}

TEST(ZipExtract, NotAnArchive) {
    test::TempHome home;
    // HTML in place of an archive fails to open, so nothing is written.
    const auto file = home.write("a.zip", "<html>404</html>");
    const ZipExtractResult result = extract_plain_files(file, home.path(), 100);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.written, 0);
    EXPECT_FALSE(extract_plain_files(home.path() / "missing.zip", home.path(), 100).opened);
}

}  // namespace
}  // namespace tovrel::platform
