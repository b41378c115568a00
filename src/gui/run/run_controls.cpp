#include "gui/run/run_controls.h"

#include <QFile>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/app/session.h"
#include "core/generation/package/package_path.h"
#include "core/generation/run/login_pause_log.h"
#include "core/generation/run/run_texts.h"
#include "core/platform/desktop_folder.h"
#include "gui/base/gui_app.h"
#include "gui/dialogs/dialogs.h"
#include "gui/list/item_list_model.h"
#include "gui/login/login_entry.h"

namespace tovrel::gui {
namespace {

const QString kPauseCaption = QStringLiteral("暂停");
const QString kResumeCaption = QStringLiteral("继续");

// The answers to the login pause's question, in the order of its buttons.
enum class LoginPauseAnswer { Login, Resume, Stop };

// The stop question's buttons, in the order of the answers they give.
// clang-format off
struct StopButton {
    const char16_t* caption;
    StopAnswer answer;
};
constexpr StopButton kStopButtons[] = {
    {u"是", StopAnswer::Yes},
    {u"否", StopAnswer::No},
    {u"取消", StopAnswer::Cancel},
};
// clang-format on

// "更改" opens where the package would go: the chosen path's folder, else the default folder on
// the desktop; while that folder does not exist yet, the nearest folder above it that does.
QString package_dialog_folder(const generation::PackagePath& path) {
    std::filesystem::path folder;
    if (!path.none_chosen() && !path.empty()) {
        folder = path.file().parent_path();
    } else if (const std::filesystem::path desktop = platform::desktop_folder(); !desktop.empty()) {
        folder = desktop / generation::kDefaultPackageFolderName;
    }
    std::error_code error;
    while (folder.has_relative_path() && !std::filesystem::is_directory(folder, error))
        folder = folder.parent_path();
    return QFile::decodeName(folder.c_str());
}

}  // namespace

RunControls::RunControls(GuiApp& app, const Widgets& widgets)
    : QObject(widgets.window), m_app(app), m_widgets(widgets) {
    show_path(m_app.path.chosen());
    // The end of a run forgets the path on a worker; the box follows on the window's thread.
    m_path_observer = m_app.path.on_changed([this](const generation::PackagePath::Choice& choice) {
        if (QThread::currentThread() == thread()) {
            show_path(choice);
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, choice] { show_path(choice); }, Qt::QueuedConnection);
    });
    // Empty until the first run gives it a total.
    m_widgets.progress->setRange(0, 1);
    m_widgets.progress->setValue(0);
    m_widgets.progress->setFormat(QString());
}

RunControls::~RunControls() {
    shut_down();
    m_app.path.remove_observer(m_path_observer);
}

generation::GenerationRun& RunControls::run() {
    return m_app.session.run();
}

void RunControls::shut_down() {
    m_start_job.shut_down();
    // The run's end is a stop answered 否, and waits for its workers.
    m_app.session.end_run();
    m_shut_down = true;
}

void RunControls::show_path(const std::optional<std::string>& choice) {
    m_widgets.path_box->setText(choice ? qt_text(*choice) : qt_text(generation::kPathBoxHint));
    m_widgets.path_box->setCursorPosition(0);
}

void RunControls::choose_path() {
    const QString file = choose_file(m_widgets.window, QStringLiteral("设置数据包保存位置"),
                                     QStringLiteral("逗号分隔符文件(*.csv)"), true,
                                     QStringLiteral("csv"), package_dialog_folder(m_app.path));
    if (file.isEmpty())
        return;
    m_app.path.choose(QFile::encodeName(file).toStdString(), m_app.ui);
}

void RunControls::start_run() {
    start_with(false);
}

void RunControls::retry_failed() {
    start_with(true);
}

std::filesystem::path RunControls::failure_report() const {
    return m_app.session.failure_report();
}

void RunControls::start_with(bool retry) {
    if (m_shut_down || m_running || m_start_job.busy())
        return;
    auto start = std::make_shared<app::RunStart>();
    const bool started = m_start_job.start(
        [this, start, retry] { *start = m_app.session.start_run(retry); },
        [this, start, retry] {
            m_starting = false;
            // A started run reports its own end.
            if (start->outcome != generation::StartOutcome::Started)
                set_running(false);
            emit settlingChanged();
            if (retry && start->plan.outcome != generation::RetryOutcome::Ready) {
                const bool none = start->plan.outcome == generation::RetryOutcome::NothingFailed;
                show_message_box(m_widgets.window, qt_text(generation::kRunMessageTitle),
                                 qt_text(none ? generation::kNothingToRetryText
                                              : generation::kRetryUnreadableText));
            }
        });
    if (!started)
        return;
    m_starting = true;
    set_running(true);
}

void RunControls::pause_or_resume() {
    if (m_shut_down || !m_running)
        return;
    if (run().paused()) {
        run().resume();
        show_pause_caption(false);
    } else {
        run().pause();
        show_pause_caption(true);
    }
}

void RunControls::show_pause_caption(bool paused) {
    m_widgets.pause->setText(paused ? kResumeCaption : kPauseCaption);
    m_widgets.pause->setAccessibleName(m_widgets.pause->text());
}

void RunControls::on_paused_for_login(const LoginPause& pause) {
    // A stop may have come first; then there is nothing to offer.
    if (m_shut_down || !m_running || m_stopping || !run().paused_for_login())
        return;
    show_pause_caption(true);
    using namespace generation;
    const QStringList buttons = {qt_text(kLoginPauseLogin), qt_text(kLoginPauseResume),
                                 qt_text(kLoginPauseStop)};
    const int chosen = ask_question(m_widgets.window, qt_text(kLoginPauseTitle),
                                    qt_text(fill_template(kLoginPauseText, {pause.page})), buttons);
    if (chosen < 0 || chosen >= buttons.size())
        return;
    const auto answer = static_cast<LoginPauseAnswer>(chosen);
    if (answer == LoginPauseAnswer::Login)
        open_login_window(m_app.app.cookies(), m_app.app.endpoints(), m_widgets.window,
                          pause.address);
    // The run may have ended while the box or the login window was open.
    if (m_shut_down || !m_running || m_stopping)
        return;
    if (answer == LoginPauseAnswer::Stop) {
        run().stop(StopAnswer::Yes);
        m_stopping = true;
        emit settlingChanged();
        return;
    }
    run().resume();
    show_pause_caption(false);
}

void RunControls::stop() {
    if (m_shut_down || !m_running)
        return;
    QStringList captions;
    for (const StopButton& b : kStopButtons)
        captions << QString::fromUtf16(b.caption);
    const int chosen = ask_question(m_widgets.window, qt_text(generation::kStopQuestionTitle),
                                    qt_text(generation::kStopQuestionText), captions);
    // A box closed without a choice carries on, as 取消 does.
    const StopAnswer answer = (chosen >= 0 && chosen < static_cast<int>(std::size(kStopButtons)))
                                  ? kStopButtons[chosen].answer
                                  : StopAnswer::Cancel;
    if (answer == StopAnswer::Cancel)
        return;
    run().stop(answer);
    // The run's end arrives from its last worker; until then nothing more to pause or stop.
    m_stopping = true;
    emit settlingChanged();
}

void RunControls::on_run_state(bool running) {
    if (running) {
        // Before the first row can report: the run's own total, no status from an earlier run.
        m_finished_rows = 0;
        m_widgets.model->clear_statuses();
        m_widgets.progress->setRange(0, std::max(1, m_shut_down ? 0 : run().counts().total));
        m_widgets.progress->setValue(0);
        m_widgets.progress->setFormat(QStringLiteral("%v/%m"));
    }
    set_running(running);
}

void RunControls::set_running(bool running) {
    if (!running) {
        m_stopping = false;
        show_pause_caption(false);
    }
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void RunControls::on_row_finished(const RowOutcome& outcome) {
    m_widgets.model->set_outcome(static_cast<int>(outcome.list_index), outcome.id, outcome.success,
                                 qt_text(outcome.success ? outcome.notice : outcome.reason));
    m_widgets.progress->setValue(++m_finished_rows);
}

}  // namespace tovrel::gui
