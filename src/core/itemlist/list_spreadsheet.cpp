/*
 * Writes the item list as a workbook through platform::write_text_workbook, with one header row
 * followed by one row per item. The kColumns table drives both the headers and each cell, through
 * a pointer to an ItemRow member, so its order sets the column order. The id is not among the
 * columns.
 */
#include "core/itemlist/list_spreadsheet.h"

#include "core/platform/xlsx_writer.h"

namespace tovrel::itemlist {
namespace {

struct SpreadsheetColumn {
    std::string_view header;
    std::string ItemRow::*field;
    double width;  // in characters
};

// clang-format off
const SpreadsheetColumn kColumns[] = {
    {"宝贝名称", &ItemRow::title,   60},
    {"宝贝价格", &ItemRow::price,   12},
    {"宝贝地址", &ItemRow::address, 50},
};
// clang-format on

}  // namespace

std::vector<std::string_view> spreadsheet_headers() {
    std::vector<std::string_view> out;
    for (const SpreadsheetColumn& c : kColumns) {
        out.push_back(c.header);
    }
    return out;
}

bool write_list_spreadsheet(const std::vector<ItemRow>& rows, const std::filesystem::path& file,
                            std::string* error) {
    platform::TextSheet sheet;
    std::vector<std::string> header;
    for (const SpreadsheetColumn& c : kColumns) {
        sheet.column_widths.push_back(c.width);
        header.emplace_back(c.header);
    }
    sheet.rows.reserve(rows.size() + 1);
    sheet.rows.push_back(std::move(header));
    // Two item rows give a sheet of three rows, each of three cells.
    for (const ItemRow& row : rows) {
        std::vector<std::string> cells;
        for (const SpreadsheetColumn& c : kColumns) {
            cells.push_back(row.*c.field);
        }
        sheet.rows.push_back(std::move(cells));
    }
    return platform::write_text_workbook(file, sheet, error);
}

}  // namespace tovrel::itemlist
