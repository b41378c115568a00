/*
 * Runs the start-up behind the splash. It first steps through fixed status texts and percentages.
 * It then runs the session start on a background job, while a local event loop that holds back
 * user input keeps the splash painted. Messages the Ui emits meanwhile are collected into the
 * report. A failed start shows them here; a successful one reports the unfinished runs and moves
 * the bar to 85.
 */
#include "gui/startup/startup_sequence.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include "core/app/startup.h"
#include "gui/base/background_job.h"
#include "gui/base/gui_app.h"
#include "gui/dialogs/dialogs.h"

namespace tovrel::gui {
namespace {

// clang-format off
struct SplashStep {
    const char16_t* status;  // nullptr: the status stays
    int percent;             // -1: the bar stays
};
// Shown in order; an entry with no status only moves the bar, so the second to fourth steps take
// it to 25, 35 and 50 under the first text.
constexpr SplashStep kBeforePool[] = {
    {u"正在连接服务器--", -1},
    {nullptr, 25},
    {nullptr, 35},
    {nullptr, 50},
    {u"正在加载软件功能模块--", -1},
    {u"正在加载预定信息--", 65},
};
// clang-format on
constexpr int kAfterPool = 85;

void show_step(const StartupProgress& progress, const SplashStep& step) {
    if (step.status != nullptr && progress.status)
        progress.status(QString::fromUtf16(step.status));
    if (step.percent >= 0 && progress.percent)
        progress.percent(step.percent);
    // Lets the splash paint each step before the next one.
    QCoreApplication::processEvents();
}

}  // namespace

StartupReport run_startup(GuiApp& app, const StartupProgress& progress) {
    for (const SplashStep& step : kBeforePool)
        show_step(progress, step);

    StartupReport report;
    // Captures the report by reference, so it must be disconnected before the report is returned.
    const QMetaObject::Connection collect =
        QObject::connect(&app.ui, &GuiUi::message, [&report](const QString& t, const QString& m) {
            report.messages.push_back({t, m});
        });
    bool ready = false;
    QEventLoop loop;
    BackgroundJob start;
    start.start(
        [&app, &ready, &report] {
            ready = app.session.start();
            if (ready) {
                report.unfinished =
                    generation::find_unfinished_runs(app.app.paths().journals_folder());
            }
        },
        // Posted once the work has returned, so every message of the start-up, which the Ui
        // posted before, has arrived first.
        [&loop] { loop.quit(); });
    // Keeps the splash painted and the job's posted calls delivered while user input waits; ready
    // and report, written on the job's thread, are read only after this returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(collect);
    report.ready = ready;

    if (!ready) {
        if (progress.status)
            progress.status(QString::fromUtf8(app::kPoolFailedText.data(),
                                              static_cast<qsizetype>(app::kPoolFailedText.size())));
        for (const StartupMessage& m : report.messages)
            show_message_box(nullptr, m.title, m.text);
        // Already shown, so they are cleared before the report is returned.
        report.messages.clear();
        return report;
    }
    if (progress.percent)
        progress.percent(kAfterPool);
    return report;
}

}  // namespace tovrel::gui
