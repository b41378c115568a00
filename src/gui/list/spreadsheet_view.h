#pragma once

#include <QUrl>
#include <functional>

#include "core/itemlist/item_list.h"
#include "core/platform/run_paths.h"

class QWidget;

// The whole item list in the desktop's spreadsheet program: the list goes to temp.xlsx in the
// run directory on a worker thread, and the file is then opened with the program the desktop
// has for it. The list itself is only read.

namespace tovrel::gui {

/// What tests put in place of the desktop; an empty hook leaves the real one.
struct SpreadsheetViewHooks {
    /// Opens a file URL with the desktop's program; false when there is none.
    std::function<bool(const QUrl& file)> open;
};

/// The hooks in effect (none by default).
SpreadsheetViewHooks& spreadsheet_view_hooks();

/// Writes the rows of list to paths.spreadsheet_file() off the window's thread, then opens the
/// file. A file that could not be written is never opened (an earlier one would look new) and
/// the reason is shown; with no program for the file a message says so. Returns at once;
/// messages appear over parent while it exists.
void open_spreadsheet_view(const itemlist::ItemList& list, const platform::RunPaths& paths,
                           QWidget* parent);

}  // namespace tovrel::gui
