/*
 * Moves the item list to and from a ListFile on disk. An import reads the whole file's bytes,
 * hands them to read_list_text and replaces the rows as one change. An export copies the rows and
 * writes format_list_file's text through replace_file_contents. Each result carries the outcome
 * and the message the caller should show.
 */
#include "core/itemlist/list_file.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/activity_log.h"
#include "core/itemlist/item_list_log.h"
#include "core/log_template.h"
#include "core/platform/replace_file.h"

namespace tovrel::itemlist {

ImportResult import_list_file(const std::filesystem::path& file, ItemList& list) {
    ImportResult result;
    std::error_code code;
    // The error_code overload does not throw; a failed check gives false, and the open below then
    // reports the error.
    if (std::filesystem::is_directory(file, code)) {
        result.error = file.string() + " is a folder";
        return result;
    }
    // Binary mode keeps the CR bytes, so skipped lines come back exactly as the file stored them.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + file.string();
        return result;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        result.error = "cannot read " + file.string();
        return result;
    }
    ParsedListFile parsed = read_list_text(bytes.view());
    // The list is touched only after the whole file has been read, so a read failure above leaves
    // it unchanged.
    list.replace_all(std::move(parsed.rows));
    result.ok = true;
    result.rows = list.size();
    result.unread = std::move(parsed.unread);
    result.encoding = parsed.encoding;
    return result;
}

void report_unread_lines(const ImportResult& result, Ui& ui) {
    if (result.unread.empty()) {
        return;
    }
    const std::size_t count = result.unread.size();
    ActivityLog(ui).write(ItemListLog::UnreadLines, {count});
    ui.show_message(kUnreadLinesMessage.title, fill_template(kUnreadLinesMessage.text, {count}));
}

ListFileMessage ExportResult::message() const {
    switch (outcome) {
        case ExportOutcome::Written:
            return kExportedMessage;
        case ExportOutcome::WriteFailed:
            return kExportFailedMessage;
        case ExportOutcome::NothingToExport:
            break;
    }
    return {};
}

ExportResult export_list_file(const ItemList& list, const std::filesystem::path& file) {
    ExportResult result;
    // A copy, so the file write runs without holding the list's lock.
    const std::vector<ItemRow> rows = list.rows();
    if (rows.empty()) {
        return result;
    }
    result.outcome = platform::replace_file_contents(file, format_list_file(rows), &result.error)
                         ? ExportOutcome::Written
                         : ExportOutcome::WriteFailed;
    return result;
}

}  // namespace tovrel::itemlist
