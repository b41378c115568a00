#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading a spreadsheet file back the way a spreadsheet program would see it: an .xlsx is a
// ZIP of XML parts; the cells of the first sheet, their shared strings and their number formats.

namespace tovrel::test {

/// The text of one archive entry; nothing when the archive or the entry cannot be read.
std::optional<std::string> zip_entry_text(const std::filesystem::path& archive,
                                          std::string_view entry);

/// One cell as a spreadsheet program shows it.
struct XlsxCell {
    std::string text;        ///< the shared string, "" for a blank cell
    int number_format = -1;  ///< numFmtId of the cell's style (49 is text "@"); -1 unknown
    bool is_string = false;  ///< the cell holds a string, not a number or a blank
};

/// The cells of the first sheet by row and column (from 0), gaps filled with blank cells;
/// nothing when the file is not a readable workbook.
std::optional<std::vector<std::vector<XlsxCell>>> read_xlsx_cells(
    const std::filesystem::path& file);

}  // namespace tovrel::test
