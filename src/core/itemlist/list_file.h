#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/itemlist/item_list.h"
#include "core/itemlist/list_file_text.h"
#include "core/ui.h"

// Importing and exporting the item list as a ListFile (its text: list_file_text.h).

namespace tovrel::itemlist {

/// A message for the user after an import or an export.
struct ListFileMessage {
    std::string_view title;
    std::string_view text;
};

/// Shown after an import, whatever the number of rows read.
inline constexpr ListFileMessage kImportedMessage{"温馨提示：", "已经成功导入宝贝列表！"};
/// Shown when the chosen import file cannot be read; the list is left as it was.
inline constexpr ListFileMessage kImportFailedMessage{"信息：",
                                                      "无法读取宝贝列表文件，列表没有改变！"};
/// Shown once an export file is written.
inline constexpr ListFileMessage kExportedMessage{"信息：", "宝贝列表已经成功导出！"};
/// Shown when an export file cannot be written.
inline constexpr ListFileMessage kExportFailedMessage{"信息：", "宝贝列表导出失败！"};

/// Shown after an import that skipped lines; "{1}" stands for their number.
inline constexpr ListFileMessage kUnreadLinesMessage{"信息：",
                                                     "宝贝列表文件中有 {1} 行无法读取，已跳过！"};

/// The result of an import.
struct ImportResult {
    bool ok = false;       ///< false when the file could not be read; the list is unchanged
    std::size_t rows = 0;  ///< rows in the list afterwards
    std::string error;     ///< why the file could not be read
    /// The lines that were skipped, as the file held them (see ParsedListFile::unread).
    std::vector<std::string> unread;
    ListFileEncoding encoding = ListFileEncoding::Gbk;  ///< how the file was read
    /// The message to show for this result.
    ListFileMessage message() const { return ok ? kImportedMessage : kImportFailedMessage; }
};

/// When the import skipped lines, writes ItemListLog::UnreadLines to the activity log and
/// shows kUnreadLinesMessage, each with the number of lines; otherwise does nothing.
void report_unread_lines(const ImportResult& result, Ui& ui);

/// Replaces the list's rows with those of the file. A file that cannot be read leaves the list
/// as it was.
ImportResult import_list_file(const std::filesystem::path& file, ItemList& list);

/// How an export ended.
enum class ExportOutcome {
    Written,          ///< the file holds the list
    NothingToExport,  ///< the list has no rows; nothing was written
    WriteFailed,      ///< the file could not be written; an old file is left as it was
};

/// The result of an export.
struct ExportResult {
    ExportOutcome outcome = ExportOutcome::NothingToExport;
    std::string error;  ///< why the write failed
    /// The message to show for this result; empty title and text for NothingToExport.
    ListFileMessage message() const;
};

/// Writes the list's rows to the file, replacing it in one step.
ExportResult export_list_file(const ItemList& list, const std::filesystem::path& file);

}  // namespace tovrel::itemlist
