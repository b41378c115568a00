#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

#include "core/ui.h"

namespace tovrel::gui {

/// The window's side of the Ui port. The core calls it from any thread; every call is handed
/// to the window's thread as a signal and returns at once, except the page-range question,
/// which a thread of its own waits for. Log lines are gathered and delivered in batches, so a
/// burst of lines from five workers costs the window one update, not thousands.
class GuiUi : public QObject, public Ui {
    Q_OBJECT
public:
    /// Answers the page-range question on the window's thread.
    using PageRangeAsker = std::function<std::optional<PageRange>(int page_count)>;

    explicit GuiUi(QObject* parent = nullptr);

    void append_log(std::string_view line) override;
    void show_message(std::string_view title, std::string_view text) override;
    void open_completion_window(const RunCounts& counts) override;
    void run_state_changed(bool running) override;
    void row_finished(const RowOutcome& outcome) override;
    std::optional<PageRange> ask_page_range(int page_count) override;
    /// Hands the pause to the window (runPausedForLogin), which offers the login.
    bool run_paused_for_login(const LoginPause& pause) override;

    /// Who answers the page-range question; without one the question has no answer.
    void set_page_range_asker(PageRangeAsker asker);

signals:
    /// Whole log lines, in the order they were appended.
    void logLines(const QStringList& lines);
    void message(const QString& title, const QString& text);
    void completion(const tovrel::RunCounts& counts);
    void runStateChanged(bool running);
    void rowFinished(const tovrel::RowOutcome& outcome);
    /// The run paused itself at a login or verification page.
    void runPausedForLogin(const tovrel::LoginPause& pause);

private:
    void flush_log();
    template <typename F>
    void post(F&& call);

    std::mutex m_log_mutex;
    QStringList m_pending;
    bool m_flush_posted = false;
    PageRangeAsker m_asker;
};

/// Text from the core (UTF-8) as a QString.
QString qt_text(std::string_view utf8);

}  // namespace tovrel::gui

Q_DECLARE_METATYPE(tovrel::RunCounts)
Q_DECLARE_METATYPE(tovrel::RowOutcome)
Q_DECLARE_METATYPE(tovrel::LoginPause)
