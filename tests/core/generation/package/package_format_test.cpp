/*
 * Checks the package layout of the two variants. package_header gives the column-name text.
 * build_row turns an ItemRecord into one PackageField per column, each with text, a quoted flag
 * and an html flag. The 5.X header is a version line plus an English and a Chinese name line of 49
 * columns each; the 4.X header is a single Chinese line of 46. Column cases pin single fields,
 * counted from 1, in both layouts, and build_row is shown to leave quotes in values unescaped.
 */
#include "core/generation/package/package_format.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

constexpr PackageVariant kFourX = PackageVariant::Taobao4;
constexpr PackageVariant kFiveX = PackageVariant::Taobao5;

// Used only to label trace output.
std::string label(PackageVariant variant) {
    return variant == kFourX ? "4.X" : "5.X";
}

// Splits at every separator and keeps empty pieces, so a trailing separator yields a final empty
// string; e.g. "a,b," gives a, b and "". At npos, hit - at wraps to a huge count and substr takes
// the rest.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const auto hit = text.find(separator, at);
        parts.emplace_back(text.substr(at, hit - at));
        if (hit == std::string_view::npos) {
            return parts;
        }
        at = hit + separator.size();
    }
}

// Each field gets a distinct value so every column can be traced to its source; the description
// already holds doubled quotes.
ItemRecord full_record() {
    ItemRecord r;
    r.title = "杯";
    r.cid = "50002809";
    r.location_state = "浙江";
    r.location_city = "杭州";
    r.price = "59.00";
    r.num = "120";
    r.description = "<p class=\"\"a\"\">x</p>";
    r.cateProps = "1:2;";
    r.picture = "p:1:0:|;";
    r.skuProps = "59.00:60::1:2;";
    r.inputPids = "20000,";
    r.inputValues = "A,";
    r.propAlias = "1:2:银;";
    r.num_id = "42";
    r.foodparame = "mix:水;";
    r.wireless_desc = "<wapDesc></wapDesc>";
    r.subtitle = "卖点";
    return r;
}

TEST(package_header, FiveXHasVersionLineAndTwoNameLinesOfEveryColumn) {
    // The header ends in CR LF, so splitting leaves an empty fourth piece.
    const auto lines = split(package_header(kFiveX), "\r\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "");
    // The 47 commas give 48 fields, one fewer than the 49 of each name line.
    EXPECT_EQ(lines[0], "version 1.00" + std::string(47, ','));
    EXPECT_EQ(split(lines[1], ",").size(), 49u);
    EXPECT_EQ(split(lines[2], ",").size(), 49u);
    EXPECT_TRUE(lines[1].starts_with("title,cid,seller_cids,stuff_status,"));
    EXPECT_TRUE(
        lines[1].ends_with(",foodparame,features,item_size,item_weight,wireless_desc,subtitle"));
    EXPECT_TRUE(lines[2].starts_with("宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,"));
    EXPECT_TRUE(lines[2].ends_with(",食品专项,尺码库,物流体积,物流重量,无线详情,宝贝卖点"));
}

TEST(package_header, FourXIsOneLineEndingInASpace) {
    const auto header = package_header(kFourX);
    // The last 4.X column name carries a trailing space before the CR LF.
    EXPECT_TRUE(header.ends_with(",宝贝编号,数字ID,宝贝链接 \r\n"));
    EXPECT_TRUE(header.starts_with("宝贝名称,宝贝类目,店铺类目,新旧程度,"));
    // The only CR LF is the final one, so the 4.X header is a single line.
    EXPECT_EQ(header.find("\r\n"), header.size() - 2);
    // No trailing comma, so 46 pieces means 46 names; the last piece still holds the CR LF.
    EXPECT_EQ(split(header, ",").size(), 46u);
}

TEST(build_row, EveryRowHasOneFieldPerColumn) {
    struct Case {
        const char* name;
        PackageVariant variant;
        ItemRecord record;
        std::size_t fields;
    };
    const Case cases[] = {
        {"5.X full", kFiveX, full_record(), 49},
        {"5.X empty", kFiveX, ItemRecord{}, 49},
        {"4.X full", kFourX, full_record(), 46},
        {"4.X empty", kFourX, ItemRecord{}, 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Even an empty record fills every column, so the row length always equals column_count.
        EXPECT_EQ(build_row(c.record, c.variant, "m.example").size(), c.fields);
        EXPECT_EQ(column_count(c.variant), c.fields);
    }
}

TEST(build_row, ValuesConstantsAndQuotingFollowTheColumnTables) {
    struct Case {
        PackageVariant variant;
        std::size_t column;  // counted from 1
        const char* text;
        bool quoted;
    };
    // clang-format off
    const Case cases[] = {
        {kFiveX,  1, "杯",           true},  {kFourX,  1, "杯",           true},
        {kFiveX,  2, "50002809",     false}, {kFourX,  2, "50002809",     false},
        {kFiveX,  3, "",             true},  {kFourX,  3, "",             true},
        {kFiveX,  4, "1",            false}, {kFourX,  4, "0",            false},
        {kFiveX,  7, "1",            false}, {kFourX,  7, "1",            true},
        {kFiveX, 11, "7",            false}, {kFourX, 11, "7",            false},
        {kFiveX, 19, "0",            false}, {kFourX, 22, "1",            false},
        {kFiveX, 20, "",             true},  {kFourX, 23, "",             true},
        {kFiveX, 26, "200",          false}, {kFourX, 33, "200",          false},
        {kFiveX, 29, "p:1:0:|;",     true},  {kFourX, 36, "p:1:0:|;",     true},
        {kFiveX, 35, "1:2:银;",      true},  {kFourX, 42, "1:2:银;;",     true},
        {kFiveX, 37, "42",           false}, {kFourX, 44, "42",           true},
        {kFiveX, 44, "mix:水;",      false}, {kFourX, 45, "42",           false},
        {kFiveX, 49, "卖点",         true},
        {kFourX, 46, "http://m.example/item.htm?id=42&", true},
    };
    // clang-format on
    const auto row5 = build_row(full_record(), kFiveX, "m.example");
    const auto row4 = build_row(full_record(), kFourX, "m.example");
    // The same value sits in different columns per layout, e.g. the picture in column 29 for 5.X
    // and 36 for 4.X. Some constants differ too, such as column 4 (1 in 5.X, 0 in 4.X), and the
    // 4.X alias gains an extra semicolon.
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.variant) + " column " + std::to_string(c.column));
        // at() throws for a column past the end of the row instead of reading beyond it.
        const auto& field = (c.variant == kFiveX ? row5 : row4).at(c.column - 1);
        EXPECT_EQ(field.text, c.text);
        EXPECT_EQ(field.quoted, c.quoted);
    }
}

TEST(build_row, OnlyTheDescriptionsAreMarkedAsHtmlAndValuesAreNotEscapedHere) {
    ItemRecord record = full_record();
    // A lone double quote in the title must come back from build_row unchanged.
    record.title = "5\"屏";
    const struct {
        PackageVariant variant;
        std::vector<std::size_t> html;  // counted from 1
    } cases[] = {{kFiveX, {21, 48}}, {kFourX, {25}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.variant));
        const auto row = build_row(record, c.variant, "m.example");
        std::vector<std::size_t> html;
        // Collects the 1-based positions of html-marked fields, and each of them must also be
        // quoted.
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i].html) {
                html.push_back(i + 1);
                EXPECT_TRUE(row[i].quoted);
            }
        }
        EXPECT_EQ(html, c.html);
        EXPECT_EQ(row[0].text, "5\"屏");
        // The first html column holds the description as given, doubled quotes included.
        EXPECT_EQ(row[c.html[0] - 1].text, "<p class=\"\"a\"\">x</p>");
    }
}

TEST(build_row, EmptyFourXAliasIsASemicolon) {
    const auto row = build_row(ItemRecord{}, kFourX, "m.example");
    // Index 41 is column 42, the 4.X property alias, which is a quoted semicolon even when the
    // record has no alias.
    EXPECT_EQ(row[41].text, ";");
    EXPECT_TRUE(row[41].quoted);
}

}  // namespace
}  // namespace tovrel::generation
