#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/itemlist/item_list.h"

// The item list as a spreadsheet, for a look at the whole list in the desktop's spreadsheet
// program: a header row, then title, price and address of each row (the id stays out).

namespace tovrel::itemlist {

/// A message for the user about the spreadsheet view; "{1}" stands for the file's path, "{2}"
/// for the reason of a failure.
struct SpreadsheetMessage {
    std::string_view title;
    std::string_view text;
};

/// Shown when no program on this system opens the spreadsheet file.
inline constexpr SpreadsheetMessage kNoSpreadsheetProgramMessage{
    "信息：",
    "没有找到能打开表格文件（.xlsx）的程序，请安装 WPS 表格、LibreOffice 或 Excel 后再试。\n"
    "宝贝列表已保存为：{1}"};
/// Shown when the spreadsheet file cannot be written; nothing is opened then.
inline constexpr SpreadsheetMessage kSpreadsheetFailedMessage{
    "信息：", "宝贝列表没能写入表格文件 {1}，没有打开表格。\n原因：{2}"};

/// The header texts of the three columns, in order.
std::vector<std::string_view> spreadsheet_headers();

/// Writes the rows to file (in the run directory: RunPaths::spreadsheet_file()), replacing an
/// earlier one in one step; false, with the reason in error, when it could not be written.
bool write_list_spreadsheet(const std::vector<ItemRow>& rows, const std::filesystem::path& file,
                            std::string* error = nullptr);

}  // namespace tovrel::itemlist
