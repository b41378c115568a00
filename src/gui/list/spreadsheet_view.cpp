/*
 * Writes the item list's rows to the run directory's spreadsheet file on a worker thread, then,
 * back on the window's thread, opens that file with the test hook or the desktop's program. A
 * failed write or a missing program is reported in a message box whose text comes from a core
 * message template, filled with the file path and, for a failed write, the reason.
 */
#include "gui/list/spreadsheet_view.h"

#include <QDesktopServices>
#include <QString>
#include <QWidget>
#include <string>

#include "core/itemlist/list_spreadsheet.h"
#include "core/log_template.h"
#include "gui/base/background_job.h"
#include "gui/base/gui_ui.h"
#include "gui/dialogs/dialogs.h"

namespace tovrel::gui {
namespace {

struct WriteResult {
    bool ok = false;
    std::string error;
};

bool open_file(const QUrl& file) {
    const SpreadsheetViewHooks& hooks = spreadsheet_view_hooks();
    // An empty hook means no test replacement is installed, so the desktop's handler is used.
    return hooks.open ? hooks.open(file) : QDesktopServices::openUrl(file);
}

void tell(QWidget* parent, const itemlist::SpreadsheetMessage& message, const std::string& path,
          const std::string& reason = {}) {
    // The template's placeholders are filled with the path first and the reason second; the reason
    // is "" when none is given.
    show_message_box(parent, qt_text(message.title),
                     qt_text(fill_template(message.text, {path, reason})));
}

}  // namespace

SpreadsheetViewHooks& spreadsheet_view_hooks() {
    static SpreadsheetViewHooks hooks;
    return hooks;
}

void open_spreadsheet_view(const itemlist::ItemList& list, const platform::RunPaths& paths,
                           QWidget* parent) {
    const std::filesystem::path file = paths.spreadsheet_file();
    run_in_background(
        parent,
        [rows = list.rows(), file] {
            WriteResult result;
            result.ok = itemlist::write_list_spreadsheet(rows, file, &result.error);
            return result;
        },
        [parent, file](const WriteResult& result) {
            // The function returns before opening anything, so a file left by an earlier run is
            // never shown as if it were new.
            if (!result.ok) {
                tell(parent, itemlist::kSpreadsheetFailedMessage, file.string(), result.error);
                return;
            }
            // The filesystem path is turned into a file URL because the opener takes URLs.
            if (!open_file(QUrl::fromLocalFile(QString::fromStdString(file.string()))))
                tell(parent, itemlist::kNoSpreadsheetProgramMessage, file.string());
        });
}

}  // namespace tovrel::gui
