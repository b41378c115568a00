#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Spreadsheet files for the desktop's spreadsheet program, written with libxlsxwriter. Every
// cell is text, so that long ids, prices and addresses are shown as written and never turned
// into numbers or dates.

namespace tovrel::platform {

/// One sheet of text cells.
struct TextSheet {
    std::vector<double> column_widths;           ///< in characters, from column A on
    std::vector<std::vector<std::string>> rows;  ///< rows[i][j]: row i, column j (from 0), UTF-8
};

/// Writes a workbook of one sheet in which every cell, and every column, has the text number
/// format "@". The file is replaced in one step: on failure an earlier file stays as it was,
/// and false comes back with a reason in error (a folder that cannot be written, a text longer
/// than a cell holds, more rows than a sheet holds).
bool write_text_workbook(const std::filesystem::path& file, const TextSheet& sheet,
                         std::string* error = nullptr);

}  // namespace tovrel::platform
