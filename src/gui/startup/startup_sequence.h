#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/generation/journal/journal_recovery.h"

namespace tovrel::gui {

struct GuiApp;

/// Where the start-up shows its progress (the splash window, or a test).
struct StartupProgress {
    std::function<void(const QString& status)> status;
    std::function<void(int percent)> percent;
};

/// A message the start-up had for the user, shown once the main window is up.
struct StartupMessage {
    QString title;
    QString text;
};

/// How the start-up ended.
struct StartupReport {
    bool ready = false;  ///< the credential pool loaded; the main window may be built
    std::vector<StartupMessage> messages;  ///< for the user once the window shows (update notice)
    /// Journals of runs that were cut off, to offer once the window shows.
    std::vector<generation::UnfinishedRun> unfinished;
};

/// The start-up up to the main window: the splash's status texts and progress steps, and the
/// core's start-up (settings file, credential pool, processor, update notice) plus the options
/// snapshot and the look for journals of cut-off runs, on a thread of their own while the
/// window's thread keeps the splash painted. On a
/// failed pool the status turns into the failure text and its message box is shown here (the
/// program then ends with code 0); other messages wait in the report.
StartupReport run_startup(GuiApp& app, const StartupProgress& progress);

}  // namespace tovrel::gui
