/*
 * Asks the user about one unfinished run at a time. The constructor copies the runs into a queue,
 * and start and ask_next pop them one by one to show a three-button question. A write answer hands
 * the run to the background job, whose finishing callback shows the outcome and then calls
 * ask_next again. Because only the queue and the job carry state between steps, no question opens
 * while a package is being written. Once the queue is empty, finished is emitted.
 */
#include "gui/startup/recovery_offer.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

#include "core/generation/journal/journal_texts.h"
#include "core/log_template.h"
#include "gui/base/gui_app.h"
#include "gui/dialogs/dialogs.h"

namespace tovrel::gui {
namespace {

// These are the indexes of the three buttons in the order ask_next builds them; any other answer,
// such as a closed box, falls through like kLater.
enum Answer { kWrite = 0, kLater = 1, kDiscard = 2 };

QString filled(std::string_view pattern, std::initializer_list<LogArg> args) {
    return qt_text(fill_template(pattern, args));
}

}  // namespace

RecoveryOffer::RecoveryOffer(GuiApp& app, QWidget* window,
                             std::vector<generation::UnfinishedRun> runs)
    : QObject(window), m_app(app), m_window(window), m_runs(runs.begin(), runs.end()) {}

void RecoveryOffer::start() {
    ask_next();
}

void RecoveryOffer::ask_next() {
    while (!m_runs.empty()) {
        // Copied before pop_front, which destroys the front element.
        const generation::UnfinishedRun run = m_runs.front();
        m_runs.pop_front();
        const QStringList buttons = {qt_text(generation::kRecoveryWrite),
                                     qt_text(generation::kRecoveryLater),
                                     qt_text(generation::kRecoveryDiscard)};
        const int answer = ask_question(
            m_window, qt_text(generation::kRecoveryTitle),
            filled(generation::kRecoveryQuestion, {run.rows, run.package_file.string()}), buttons);
        if (answer == kWrite) {
            write(run);
            // Returning leaves the loop; the job's finishing callback calls ask_next for the
            // remaining runs.
            return;
        }
        if (answer == kDiscard)
            generation::remove_journal(run.journal, m_app.app.paths().journals_folder());
    }
    emit finished();
}

void RecoveryOffer::write(const generation::UnfinishedRun& run) {
    // Shared by the work, which fills it on the job's thread, and by the finishing callback that
    // reads it afterwards.
    auto result = std::make_shared<generation::RecoveryResult>();
    const auto notes = m_app.app.paths().journals_folder();
    m_job.start(
        [this, run, result, notes] {
            // The window's list never holds the run's rows at start-up: it gets back those
            // that had not finished.
            *result = generation::recover_unfinished_run(
                run.journal, m_app.list, generation::ListRepair::RestoreUnfinished, m_app.ui);
            // Only a written package removes its journal; every other outcome leaves the journal
            // in place.
            if (result->outcome == generation::RecoveryOutcome::Written)
                generation::remove_journal(run.journal, notes);
        },
        [this, result] {
            const QString title = qt_text(generation::kRecoveryTitle);
            const std::string file = result->package_file.string();
            switch (result->outcome) {
                case generation::RecoveryOutcome::Written:
                    show_message_box(m_window, title,
                                     filled(generation::kRecoveredText, {result->rows, file}));
                    break;
                case generation::RecoveryOutcome::PackageTaken:
                    show_message_box(m_window, title,
                                     filled(generation::kPackageTakenText, {file}));
                    break;
                case generation::RecoveryOutcome::WriteFailed:
                case generation::RecoveryOutcome::Unreadable:
                    show_message_box(m_window, title,
                                     filled(generation::kRecoverFailedText, {file}));
                    break;
            }
            ask_next();
        });
}

void offer_recovery(GuiApp& app, QWidget* window, std::vector<generation::UnfinishedRun> runs) {
    if (runs.empty())
        return;
    // Parented to the window, which owns it and deletes it with itself.
    auto* offer = new RecoveryOffer(app, window, std::move(runs));
    offer->start();
}

}  // namespace tovrel::gui
