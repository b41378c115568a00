/*
 * Checks write_text_workbook by reading back the cells of the file it produced. Every cell must
 * keep its text exactly and carry the text number format, and the folder must end up holding only
 * the target file. On failure, an earlier file and the folder listing must stay as they were.
 */
#include "core/platform/xlsx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_home.h"
#include "support/xlsx_cells.h"

namespace tovrel::platform {
namespace {

constexpr int kTextFormat = 49;  // the built-in number format "@"

// Names are sorted so that comparisons do not depend on directory order.
std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Texts that a spreadsheet program would otherwise take for numbers, dates or markup come back
// as written, every cell in text format, blank cells included.
TEST(XlsxWriter, EveryCellIsTextAsWritten) {
    test::TempHome home;
    const auto file = home.path() / "sheet.xlsx";
    TextSheet sheet;
    sheet.column_widths = {40, 10};
    // Each text is one a spreadsheet could reinterpret: leading zeros, an exponent, markup with
    // spaces, a date, a long digit run. The last row has a single cell, so rows may differ in
    // length.
    sheet.rows = {{"00123", "1e5"},
                  {" <b>A&B</b> ", ""},
                  {"2015-04-01", "连衣裙 夏季"},
                  {"520223599219000000"}};
    std::string error;
    ASSERT_TRUE(write_text_workbook(file, sheet, &error)) << error;

    const auto cells = test::read_xlsx_cells(file);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), sheet.rows.size());
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        ASSERT_EQ((*cells)[r].size(), sheet.rows[r].size()) << "row " << r;
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            const test::XlsxCell& cell = (*cells)[r][c];
            EXPECT_EQ(cell.text, sheet.rows[r][c]);
            // Empty cells are not string cells, but they still carry the text format.
            EXPECT_EQ(cell.is_string, !sheet.rows[r][c].empty());
            EXPECT_EQ(cell.number_format, kTextFormat);
        }
    }
    EXPECT_EQ(files_in(home.path()), std::vector<std::string>{"sheet.xlsx"});
}

// A failed write says why and leaves an earlier file, and nothing else, behind.
TEST(XlsxWriter, FailureKeepsTheEarlierFile) {
    test::TempHome home;
    const auto file = home.write("sheet.xlsx", "earlier");
    const auto in_the_way = home.path() / "folder.xlsx";
    std::filesystem::create_directory(in_the_way);
    // The listing taken now, folder.xlsx included, must equal each listing taken after a failure.
    const std::vector<std::string> before = files_in(home.path());
    struct Case {
        const char* name;
        std::filesystem::path file;
        TextSheet sheet;
    };
    const Case cases[] = {
        {"text longer than a cell holds", file, TextSheet{{}, {{std::string(40000, 'x')}}}},
        {"folder missing", home.path() / "missing" / "sheet.xlsx", TextSheet{{}, {{"a"}}}},
        {"a folder in the way", in_the_way, TextSheet{{}, {{"a"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(write_text_workbook(c.file, c.sheet, &error));
        EXPECT_FALSE(error.empty());
        // A failure does not touch the earlier sheet.xlsx, even in the case that targets it.
        EXPECT_EQ(test::read_file(file), "earlier");
        EXPECT_EQ(files_in(home.path()), before);
    }
}

}  // namespace
}  // namespace tovrel::platform
