// ListFile import and export over any bytes: every line is a row, an unread line kept as the
// file had it, or blank; what was imported exports and imports again unchanged; rows of any text
// come back as the file can hold them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/itemlist/item_list.h"
#include "core/itemlist/list_file.h"
#include "core/itemlist/list_file_text.h"
#include "core/text/codepage.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;
using itemlist::ItemRow;
using itemlist::ListFileEncoding;

std::size_t line_count(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    std::size_t lines = 0;
    for (const char c : bytes) {
        lines += c == '\n';
    }
    return lines + (!bytes.empty() && !bytes.ends_with('\n'));
}

// A field as the file gives it back after an export: made fit for the file, then through GBK.
std::string through_gbk(const std::string& field) {
    return text::GbkToUtf8(text::Utf8ToGbk(field));
}

std::string without_leading_spaces(std::string text) {
    while (true) {
        if (text.starts_with(' ')) {
            text.erase(0, 1);
        } else if (text.starts_with("\u3000")) {
            text.erase(0, 3);
        } else {
            return text;
        }
    }
}

// True when the row's address is empty in the file: its line then ends in "||", which the
// reader takes for a line of three fields. Only an address that starts with NUL, which an
// import keeps, comes to this; every row the program makes has an address.
bool loses_address(const ItemRow& row) {
    return through_gbk(itemlist::list_file_fields(row).address).empty();
}

// The rows an export of rows reads back as, when it is read as GBK.
std::vector<ItemRow> expected_back(const std::vector<ItemRow>& rows) {
    std::vector<ItemRow> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (loses_address(rows[i])) {
            continue;
        }
        const ItemRow fields = itemlist::list_file_fields(rows[i]);
        out.push_back({.title = through_gbk(fields.title),
                       .price = through_gbk(fields.price),
                       .address = through_gbk(fields.address),
                       .id = through_gbk(fields.id)});
        if (i == 0) {
            out.front().title = without_leading_spaces(out.front().title);
        }
    }
    return out;
}

void check_round_trip(const std::vector<ItemRow>& rows) {
    const std::string bytes = itemlist::format_list_file(rows);
    const itemlist::ParsedListFile back = itemlist::read_list_text(bytes);
    if (back.encoding == ListFileEncoding::Utf8) {
        // Short GBK text can be valid UTF-8 as well; the reader then takes it for UTF-8.
        return;
    }
    const auto lost =
        static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), loses_address));
    check(back.unread.size() == lost, "an exported file has no unread lines");
    check(back.rows == expected_back(rows), "exported rows read back as the file holds them");
    check(itemlist::format_list_file(back.rows) == bytes || lost > 0,
          "a second export writes the same bytes");
}

void check_import(std::string_view bytes) {
    const itemlist::ParsedListFile parsed = itemlist::read_list_text(bytes);
    std::size_t blank_or_row = parsed.rows.size();
    for (const std::string& line : parsed.unread) {
        check(fuzz::is_piece_of(line, bytes), "an unread line is kept as the file had it");
    }
    for (const ItemRow& row : parsed.rows) {
        for (const std::string* field : {&row.title, &row.price, &row.address, &row.id}) {
            check(fuzz::valid_utf8(*field), "an imported field is valid UTF-8");
        }
    }
    check(blank_or_row + parsed.unread.size() <= line_count(bytes),
          "every line is a row, an unread line or blank");

    // Through files and the list, as the window does it.
    const auto file = fuzz::scratch_folder() / "list.txt";
    const auto again = fuzz::scratch_folder() / "again.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    itemlist::ItemList list;
    const itemlist::ImportResult imported = itemlist::import_list_file(file, list);
    check(imported.ok && list.rows() == parsed.rows, "the import reads what the text holds");
    const itemlist::ExportResult exported = itemlist::export_list_file(list, again);
    if (list.size() == 0) {
        check(exported.outcome == itemlist::ExportOutcome::NothingToExport,
              "an empty list exports nothing");
        return;
    }
    check(exported.outcome == itemlist::ExportOutcome::Written, "the export is written");
    itemlist::ItemList reread;
    const itemlist::ImportResult second = itemlist::import_list_file(again, reread);
    check(second.ok, "the exported file imports");
    if (second.encoding == ListFileEncoding::Gbk) {
        check(reread.rows() == expected_back(parsed.rows), "imported rows survive an export");
    }
    check_round_trip(parsed.rows);
}

// Rows of any text, four fields each, cut from the input at the part separator.
std::vector<ItemRow> rows_of(const std::vector<std::string_view>& part) {
    std::vector<ItemRow> rows;
    for (std::size_t i = 0; i + 4 <= part.size(); i += 4) {
        rows.push_back({.title = std::string(part[i]),
                        .price = std::string(part[i + 2]),
                        .address = std::string(part[i + 3]),
                        .id = std::string(part[i + 1])});
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_import(bytes);
    check_round_trip(rows_of(fuzz::parts(data, size, 4)));
    return 0;
}
