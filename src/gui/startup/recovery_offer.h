#pragma once

#include <QObject>
#include <deque>
#include <vector>

#include "core/generation/journal/journal_recovery.h"
#include "gui/base/background_job.h"

class QWidget;

namespace tovrel::gui {

struct GuiApp;

/// The start-up's offer for each journal a cut-off run left behind: a question with the number
/// of finished items and the package file. "写入数据包" writes them as that package on a
/// thread of its own, puts the run's unfinished items back in the list and says how it went;
/// "丢弃" throws the journal away; "以后再说" or a closed box asks again at the next start.
class RecoveryOffer : public QObject {
    Q_OBJECT
public:
    RecoveryOffer(GuiApp& app, QWidget* window, std::vector<generation::UnfinishedRun> runs);

    /// Asks about the first journal; the others follow once it is dealt with.
    void start();
    /// True once every journal was asked about and every package written.
    bool done() const { return m_runs.empty() && !m_job.busy(); }

signals:
    /// Every journal has been dealt with.
    void finished();

private:
    void ask_next();
    void write(const generation::UnfinishedRun& run);

    GuiApp& m_app;
    QWidget* m_window;
    std::deque<generation::UnfinishedRun> m_runs;
    BackgroundJob m_job;
};

/// Makes the offer for the runs (nothing when there are none); it lives as long as the window.
void offer_recovery(GuiApp& app, QWidget* window, std::vector<generation::UnfinishedRun> runs);

}  // namespace tovrel::gui
