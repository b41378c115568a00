/*
 * Carries the core's Ui calls onto the window's thread: each call is queued to this object and
 * re-emitted there as a signal. Log lines are buffered under a mutex, with at most one flush
 * queued at a time. Messages, completion, run state and pauses flush the buffer before they emit,
 * so they follow the lines logged before them. The page-range question alone makes its caller wait
 * for the window's answer.
 */
#include "gui/base/gui_ui.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <utility>

namespace tovrel::gui {

QString qt_text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Registered so signals carrying these core types can be delivered through queued connections.
GuiUi::GuiUi(QObject* parent) : QObject(parent) {
    qRegisterMetaType<tovrel::RunCounts>();
    qRegisterMetaType<tovrel::RowOutcome>();
    qRegisterMetaType<tovrel::LoginPause>();
}

template <typename F>
void GuiUi::post(F&& call) {
    QMetaObject::invokeMethod(this, std::forward<F>(call), Qt::QueuedConnection);
}

void GuiUi::append_log(std::string_view line) {
    const QString text = qt_text(line);
    std::lock_guard lock(m_log_mutex);
    m_pending.append(text);
    // A flush is already queued and will also pick up this line, so a whole burst costs one queued
    // call.
    if (m_flush_posted)
        return;
    m_flush_posted = true;
    post([this] { flush_log(); });
}

void GuiUi::flush_log() {
    QStringList lines;
    {
        std::lock_guard lock(m_log_mutex);
        // Swapping empties the buffer under the lock, and clearing the flag lets the next appended
        // line queue a fresh flush; the signal is emitted after the lock is released.
        lines.swap(m_pending);
        m_flush_posted = false;
    }
    if (!lines.isEmpty())
        emit logLines(lines);
}

// Messages, the completion and the run's end go after the log lines written before them.
void GuiUi::show_message(std::string_view title, std::string_view text) {
    post([this, t = qt_text(title), m = qt_text(text)] {
        flush_log();
        emit message(t, m);
    });
}

void GuiUi::open_completion_window(const RunCounts& counts) {
    post([this, counts] {
        flush_log();
        emit completion(counts);
    });
}

void GuiUi::run_state_changed(bool running) {
    post([this, running] {
        flush_log();
        emit runStateChanged(running);
    });
}

void GuiUi::row_finished(const RowOutcome& outcome) {
    post([this, outcome] { emit rowFinished(outcome); });
}

// After the log line that tells of the pause, so the window shows it before it asks.
bool GuiUi::run_paused_for_login(const LoginPause& pause) {
    post([this, pause] {
        flush_log();
        emit runPausedForLogin(pause);
    });
    // Returns at once, without waiting for the window to handle the pause.
    return true;
}

void GuiUi::set_page_range_asker(PageRangeAsker asker) {
    m_asker = std::move(asker);
}

std::optional<PageRange> GuiUi::ask_page_range(int page_count) {
    if (!m_asker)
        return std::nullopt;
    // On the window's own thread the asker is called directly; a blocking queued call to the
    // object's own thread would deadlock.
    if (QThread::currentThread() == thread())
        return m_asker(page_count);
    std::optional<PageRange> answer;
    // The lambda writes into `answer` on this stack, which stays alive because the calling thread
    // blocks until the window's thread has run it.
    QMetaObject::invokeMethod(
        this,
        [this, page_count, &answer] {
            flush_log();
            answer = m_asker(page_count);
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace tovrel::gui
