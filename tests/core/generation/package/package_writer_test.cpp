/*
 * Checks how rows become a package file. AppendRow adds an item's fields to a RowsBuffer,
 * serialize_package turns the buffer into GBK bytes after the variant's header, and
 * write_package_file puts those bytes at a path. Output is compared byte for byte with stored
 * fixtures of both variants. Quoting and the |*| marker are checked one field at a time, and HTML
 * fields are shown to be editable per field. A failed write must return false with an error text,
 * leave any older file unchanged and leave no stray file behind.
 */
#include "core/generation/package/package_writer.h"

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/generation/package/package_format.h"
#include "core/text/codepage.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::read_fixture;
using test::TempHome;

constexpr std::string_view kMallHost = "detail.tmall.com";
constexpr PackageVariant kFourX = PackageVariant::Taobao4;
constexpr PackageVariant kFiveX = PackageVariant::Taobao5;

// The two items that tests/fixtures/packages/two-items-*.csv were written for.
ItemRecord full_item() {
    // Fills every field with text that tests the writer: doubled and single quotes, an emoji with
    // no GBK form, CR LF inside the description, and full-width punctuation.
    ItemRecord r;
    r.title = "新款 \"\"加厚\"\" 保温杯😀";
    r.cid = "50002809";
    r.location_state = "浙江";
    r.location_city = "杭州";
    r.price = "59.00";
    r.num = "120";
    r.description = "<p class=\"\"a\"\">好杯</p>\r\n<img src=\"\"file:///tmp/pkg/a/1.jpg\"\">";
    r.cateProps = "1627207:28341;20000:3275069;";
    r.picture = "0123456789abcdef0123456789abcdef:1:0:|;";
    r.skuProps = "59.00:60::1627207:28341;";
    r.inputPids = "20000,";
    r.inputValues = "品牌''A'',";
    r.propAlias = "1627207:28341:银色;";
    r.num_id = "520000000001";
    r.foodparame = "mix:水，糖;";
    r.wireless_desc = "<wapDesc><img>http://a/1.jpg</img></wapDesc>";
    r.subtitle = "保温12小时";
    return r;
}

// Only a title and an id, so every other column is written empty or as its constant.
ItemRecord bare_item() {
    ItemRecord r;
    r.title = "杯";
    r.num_id = "2";
    return r;
}

RowsBuffer fixture_rows(PackageVariant variant) {
    RowsBuffer rows;
    // Both items have titles, so AppendRow should accept both; a false here fails the calling
    // test.
    EXPECT_TRUE(AppendRow(rows, full_item(), variant, kMallHost));
    EXPECT_TRUE(AppendRow(rows, bare_item(), variant, kMallHost));
    return rows;
}

// The written bytes of one row holding only the given fields, without header and CR LF.
std::string written_fields(std::vector<PackageField> fields) {
    RowsBuffer rows;
    rows.append(std::move(fields));
    const auto bytes = serialize_package(rows, kFiveX);
    // The header length is measured after the same GBK conversion, so the cut falls exactly where
    // the row starts; the final 2 bytes dropped are the row's CR LF.
    const auto header = text::Utf8ToGbk(package_header(kFiveX)).size();
    return bytes.substr(header, bytes.size() - header - 2);
}

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    // Directory order is unspecified, which is fine because every caller expects exactly one
    // entry.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(PackageWriter, WritesByteExactPackagesOfBothVariants) {
    const struct {
        PackageVariant variant;
        const char* fixture;
    } cases[] = {{kFiveX, "packages/two-items-5x.csv"}, {kFourX, "packages/two-items-4x.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempHome home;
        const auto path = home.path() / "shop.csv";
        std::string error;
        // The error text is printed only when the write fails.
        ASSERT_TRUE(write_package_file(path, fixture_rows(c.variant), c.variant, &error)) << error;
        const auto expected = read_fixture(c.fixture);
        // Guards against an empty fixture, which an empty written file would otherwise match.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(read_file(path), expected);
        // No temporary file may remain beside the package.
        EXPECT_EQ(folder_entries(home.path()), std::vector<std::string>{"shop.csv"});
    }
}

TEST(PackageWriter, HeaderIsGbkWithoutByteOrderMark) {
    const auto bytes = serialize_package(RowsBuffer{}, kFourX);
    // "宝贝名称," in GBK.
    EXPECT_EQ(bytes.substr(0, 9), "\xB1\xA6\xB1\xB4\xC3\xFB\xB3\xC6,");
    // Converting back gives the UTF-8 header unchanged, so every column name has a GBK form.
    EXPECT_EQ(text::GbkToUtf8(bytes), package_header(kFourX));
}

TEST(PackageWriter, FieldsAreQuotedAndMarkersBecomeQuotes) {
    struct Case {
        const char* name;
        PackageField field;
        std::string written;
    };
    const Case cases[] = {
        {"empty quoted", {"", true, false}, "\"\""},
        {"empty bare", {"", false, false}, ""},
        {"doubled quotes kept", {"<p class=\"\"a\"\">", true, true}, "\"<p class=\"\"a\"\">\""},
        {"line break kept", {"a\r\nb", true, true}, "\"a\r\nb\""},
        {"marker in a bare field", {"a|*|b", false, false}, "a\"b"},
        // A lone quote would end the field early and shift every later column.
        {"marker in a quoted field", {"a|*|b", true, false}, "\"a\"\"b\""},
        {"bare quote in a title", {"5\"屏", true, false}, "\"5\"\"屏\""},
        {"quote run of three", {"x\"\"\"", true, false}, "\"x\"\"\"\"\""},
        {"lacking in GBK", {"a😀b", true, false}, "\"a?b\""},
    };
    // Each field is written alone in a 5.X row. The html case keeps its doubled quotes as given,
    // while a lone quote in a plain quoted field is doubled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written_fields({c.field}), text::Utf8ToGbk(c.written));
    }
}

TEST(PackageWriter, NulInAQuotedFieldEndsOnlyItsValue) {
    // Page text keeps NUL bytes; the encoding ends the value there, but its closing quote and
    // every later column must stay.
    const std::string with_nul("a\0b", 3);
    // Each quoted field keeps its closing quote and the comma after it, while the bare one simply
    // stops at the NUL.
    EXPECT_EQ(
        written_fields({{with_nul, true, false}, {"x", true, false}, {with_nul, false, false}}),
        "\"a\",\"x\",a");
}

TEST(PackageWriter, AppendRowSkipsAnItemWithoutTitle) {
    RowsBuffer rows;
    ItemRecord untitled = full_item();
    untitled.title.clear();
    // An untitled item is refused and leaves the buffer untouched, so the package holds only the
    // header.
    EXPECT_FALSE(AppendRow(rows, untitled, kFiveX, kMallHost));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(serialize_package(rows, kFiveX), text::Utf8ToGbk(package_header(kFiveX)));
    EXPECT_TRUE(AppendRow(rows, bare_item(), kFiveX, kMallHost));
    EXPECT_EQ(rows.size(), 1u);
}

TEST(PackageWriter, UnclosedTableInOneDescriptionLeavesOtherFieldsAlone) {
    RowsBuffer rows;
    ItemRecord first = bare_item();
    first.description = "<TABLE class=\"\"x\"\">promo";  // never closed
    ItemRecord second = bare_item();
    second.title = "second";
    second.description = "<table><tr><td>ad</td></tr></table>keep";
    ASSERT_TRUE(AppendRow(rows, first, kFiveX, kMallHost));
    ASSERT_TRUE(AppendRow(rows, second, kFiveX, kMallHost));
    // Lazy and case-insensitive, so it matches from an opening table tag to the nearest closing
    // tag after it.
    const std::regex promotion_table(R"(<TABLE[\s>][\s\S]*?</TABLE>)", std::regex::icase);

    // Over the whole text the pattern would run from the first row into the second.
    const auto whole = text::GbkToUtf8(serialize_package(rows, kFiveX));
    // The second title disappearing shows the match ran across the row boundary.
    ASSERT_EQ(std::regex_replace(whole, promotion_table, "").find("\"second\""), std::string::npos);

    ASSERT_TRUE(rows.contains_ignore_case("TABLE"));
    // Within one field, the unclosed table finds no end and stays, while the second description
    // loses its table and keeps "keep".
    rows.for_each_html_field(
        [&](std::string& text) { text = std::regex_replace(text, promotion_table, ""); });
    RowsBuffer expected;
    ASSERT_TRUE(AppendRow(expected, first, kFiveX, kMallHost));
    second.description = "keep";
    ASSERT_TRUE(AppendRow(expected, second, kFiveX, kMallHost));
    // Equal bytes show that no other field was touched.
    EXPECT_EQ(serialize_package(rows, kFiveX), serialize_package(expected, kFiveX));
}

TEST(PackageWriter, ReplacesAnOlderFile) {
    TempHome home;
    // The older content is entirely different, so any leftover byte would break the comparison
    // with the fixture.
    const auto path = home.write("shop.csv", std::string(10000, 'x'));
    std::string error;
    ASSERT_TRUE(write_package_file(path, fixture_rows(kFourX), kFourX, &error)) << error;
    EXPECT_EQ(read_file(path), read_fixture("packages/two-items-4x.csv"));
    EXPECT_EQ(folder_entries(home.path()), std::vector<std::string>{"shop.csv"});
}

TEST(PackageWriter, FailedWritesReportFalseAndLeaveNoFile) {
    TempHome home;
    // A directory already holds the target's name.
    fs::create_directories(home.path() / "taken.csv");
    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"missing folder", home.path() / "missing" / "shop.csv"},
        {"a folder of that name", home.path() / "taken.csv"},
        {"no file name", home.path() / ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(write_package_file(c.path, fixture_rows(kFiveX), kFiveX, &error));
        EXPECT_FALSE(error.empty());
    }
    // Only the blocking folder remains, and it is still empty, so no failed write left a partial
    // or temporary file.
    EXPECT_EQ(folder_entries(home.path()), std::vector<std::string>{"taken.csv"});
    EXPECT_TRUE(fs::is_empty(home.path() / "taken.csv"));
}

TEST(PackageWriter, ReadOnlyFolderReportsFalse) {
    // The superuser is not bound by the folder's permissions, so this write could not fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    TempHome home;
    const auto folder = home.path() / "locked";
    fs::create_directories(folder);
    // Read and execute only: the folder can be listed, but no file can be created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(write_package_file(folder / "shop.csv", fixture_rows(kFiveX), kFiveX, &error));
    EXPECT_FALSE(error.empty());
    // Owner permissions are restored before the emptiness check and before the temporary home is
    // removed.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(PackageWriter, OlderFileSurvivesAWriteThatRunsOutOfSpace) {
    TempHome home;
    const auto path = home.write("shop.csv", "older");
    // A file-size limit makes the write fail part-way, as a full disk would.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    // A 100-byte cap is smaller than the 5.X header alone, so the write fails before the rows.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = write_package_file(path, fixture_rows(kFiveX), kFiveX, &error);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    // The older file keeps its content, and no partial file sits next to it.
    EXPECT_EQ(read_file(path), "older");
    EXPECT_EQ(folder_entries(home.path()), std::vector<std::string>{"shop.csv"});
}

}  // namespace
}  // namespace tovrel::generation
