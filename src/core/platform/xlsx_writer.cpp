#include "core/platform/xlsx_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <atomic>
#include <system_error>

#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"

namespace tovrel::platform {
namespace {

constexpr std::uint8_t kTextFormatIndex = 49;

bool fail(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
    return false;
}

// libxlsxwriter writes only to a named file, so the workbook is built beside its target under
// a private name and then handed to the one atomic writer.
std::filesystem::path build_path(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return folder / ("." + file.filename().string() + ".build." + std::to_string(::getpid()) + "." +
                     std::to_string(counter++));
}

// Fills the sheet; the first error that libxlsxwriter reports, else LXW_NO_ERROR.
lxw_error fill_sheet(lxw_workbook* book, const TextSheet& sheet) {
    lxw_worksheet* worksheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    if (worksheet == nullptr || text == nullptr) {
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    // The built-in format 49 is "@"; naming it by index keeps it the one that every spreadsheet
    // program knows, where the text "@" would become a custom format of its own.
    format_set_num_format_index(text, kTextFormatIndex);
    for (std::size_t c = 0; c < sheet.column_widths.size() && c < LXW_COL_MAX; ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        if (const lxw_error e =
                worksheet_set_column(worksheet, col, col, sheet.column_widths[c], text);
            e != LXW_NO_ERROR) {
            return e;
        }
    }
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (r >= LXW_ROW_MAX) {
            return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        }
        const std::vector<std::string>& cells = sheet.rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c >= LXW_COL_MAX) {
                return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            }
            // An empty text becomes a blank cell that keeps the text format.
            const lxw_error e =
                worksheet_write_string(worksheet, static_cast<lxw_row_t>(r),
                                       static_cast<lxw_col_t>(c), cells[c].c_str(), text);
            if (e != LXW_NO_ERROR) {
                return e;
            }
        }
    }
    return LXW_NO_ERROR;
}

}  // namespace

bool write_text_workbook(const std::filesystem::path& file, const TextSheet& sheet,
                         std::string* error) {
    const std::filesystem::path building = build_path(file);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(building.c_str(), &options);
    if (book == nullptr) {
        return fail(error, "cannot start a workbook for " + file.string());
    }
    const lxw_error filled = fill_sheet(book, sheet);
    // Closing writes the file and frees the workbook, whatever happened before.
    const lxw_error closed = workbook_close(book);
    std::error_code ec;
    if (filled != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        std::filesystem::remove(building, ec);
        const lxw_error first = filled != LXW_NO_ERROR ? filled : closed;
        return fail(error, "cannot write " + file.string() + ": " + lxw_strerror(first));
    }
    const std::optional<std::string> bytes = read_file(building);
    std::filesystem::remove(building, ec);
    if (!bytes || bytes->empty()) {
        return fail(error, "cannot read back the workbook built for " + file.string());
    }
    return replace_file_contents(file, *bytes, error);
}

}  // namespace tovrel::platform
