#pragma once

#include <QObject>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/ui.h"
#include "gui/base/background_job.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tovrel::generation {
class GenerationRun;
}

namespace tovrel::gui {

struct GuiApp;
class ItemListModel;

/// The run controls: "更改" (the package path), "生成数据包", "重试失败", "暂停"/"继续" and
/// "停止" with its three-way question; the path box "编辑框3", the progress bar and the rows'
/// status follow the run. The run's workers do the requests and the writing; these calls return at
/// once.
class RunControls : public QObject {
    Q_OBJECT
public:
    /// The widgets it drives; all must outlive it.
    struct Widgets {
        QLineEdit* path_box;
        QPushButton* pause;
        QPushButton* stop;
        QProgressBar* progress;
        ItemListModel* model;
        QWidget* window;  ///< parent of the dialogs
    };

    RunControls(GuiApp& app, const Widgets& widgets);
    ~RunControls() override;

    /// "更改": chooses the package path in a save dialog.
    void choose_path();
    /// "生成数据包": the run's start prepares its folders, so it runs on a thread of its own;
    /// the controls count as running meanwhile.
    void start_run();
    /// "重试失败": runs only the rows the failure report of the last written run names, putting
    /// back those the list no longer holds; says so when there are none. The report is read on
    /// the start's own thread.
    void retry_failed();
    /// The failure report of the current list: beside the list file last imported or exported,
    /// else in the run directory.
    std::filesystem::path failure_report() const;
    /// "暂停" halts the run, "继续" lets it go on.
    void pause_or_resume();
    /// "停止": asks whether to write the finished rows (是), stop without writing (否) or carry
    /// on (取消).
    void stop();

    /// True from a start until the run's end has arrived.
    bool running() const { return m_running; }
    /// True while a start or a stop answered 是 or 否 is under way: there is nothing to pause
    /// or stop until it has settled.
    bool settling() const { return m_starting || m_stopping; }
    /// The run (for its counts and outcome).
    generation::GenerationRun& run();
    /// For closing: ends a run in progress without writing, and waits for its workers.
    void shut_down();

    /// The run started (true) or ended (false); from the Ui.
    void on_run_state(bool running);
    /// One row of the run has finished; from the Ui.
    void on_row_finished(const RowOutcome& outcome);
    /// The run paused itself at a login or verification page; from the Ui. Asks with "登录"
    /// (the login window, then the run goes on), "继续" (go on at once) and "停止" (stop and
    /// write the finished rows); a box closed without a choice leaves the run paused, for
    /// "继续" to go on later.
    void on_paused_for_login(const LoginPause& pause);

signals:
    void runningChanged(bool running);
    /// settling() changed.
    void settlingChanged();

private:
    void show_path(const std::optional<std::string>& choice);
    void start_with(bool retry);
    void set_running(bool running);
    void show_pause_caption(bool paused);

    GuiApp& m_app;
    Widgets m_widgets;
    bool m_shut_down = false;
    int m_path_observer = 0;
    bool m_running = false;
    bool m_starting = false;
    bool m_stopping = false;
    BackgroundJob m_start_job;
    int m_finished_rows = 0;
};

}  // namespace tovrel::gui
