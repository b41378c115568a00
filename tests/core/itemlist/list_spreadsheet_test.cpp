/*
 * Tests write_list_spreadsheet, which writes item rows to an xlsx workbook. The support reader
 * then opens the workbook again to get each cell's text and number format. The sheet has a fixed
 * three-column header row followed by one row per item.
 */
#include "core/itemlist/list_spreadsheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/run_paths.h"
#include "support/temp_home.h"
#include "support/xlsx_cells.h"

namespace tovrel::itemlist {
namespace {

// Keeps only each cell's text and drops its format, so whole sheets compare as plain string
// tables.
std::vector<std::vector<std::string>> texts(const std::vector<std::vector<test::XlsxCell>>& cells) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : cells) {
        std::vector<std::string> line;
        for (const test::XlsxCell& cell : row)
            line.push_back(cell.text);
        out.push_back(std::move(line));
    }
    return out;
}

// Three columns under their header, title, price and address per row in list order; the id
// stays out, and an empty price stays an empty text cell.
TEST(ListSpreadsheet, HeaderThenTitlePriceAddress) {
    test::TempHome home;
    const platform::RunPaths paths(home.path());
    const std::vector<ItemRow> rows = {
        {"纯棉短袖T恤 男款", "39.00", "http://item.test/item.htm?id=520000000001", "520000000001"},
        {"连衣裙", "", "http://item.test/item.htm?id=520000000002", "520000000002"},
    };
    std::string error;
    // When writing fails, the error out-parameter receives the reason, and the assertion prints
    // it.
    ASSERT_TRUE(write_list_spreadsheet(rows, paths.spreadsheet_file(), &error)) << error;
    EXPECT_EQ(paths.spreadsheet_file().filename(), "temp.xlsx");

    const auto cells = test::read_xlsx_cells(paths.spreadsheet_file());
    ASSERT_TRUE(cells);
    const std::vector<std::vector<std::string>> expected = {
        {"宝贝名称", "宝贝价格", "宝贝地址"},
        {"纯棉短袖T恤 男款", "39.00", "http://item.test/item.htm?id=520000000001"},
        {"连衣裙", "", "http://item.test/item.htm?id=520000000002"},
    };
    EXPECT_EQ(texts(*cells), expected);
    // Every cell, the header included, must use number format 49, the built-in text format ("@"),
    // so prices and addresses stay text instead of being read as numbers.
    for (const auto& row : *cells) {
        for (const test::XlsxCell& cell : row)
            EXPECT_EQ(cell.number_format, 49);
    }
}

TEST(ListSpreadsheet, AnEmptyListGivesTheHeaderAlone) {
    test::TempHome home;
    const auto file = home.path() / "temp.xlsx";
    // No error pointer is given here, so that parameter can be left out.
    ASSERT_TRUE(write_list_spreadsheet({}, file));
    const auto cells = test::read_xlsx_cells(file);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), 1u);
    EXPECT_EQ(texts(*cells).front(),
              (std::vector<std::string>{"宝贝名称", "宝贝价格", "宝贝地址"}));
}

}  // namespace
}  // namespace tovrel::itemlist
