/*
 * Writes the command line's side of the Ui to two streams: log lines and plain results go to the
 * output stream, messages and warnings to the error stream. Each write holds one mutex for the
 * whole line and flushes, so lines from the run's workers come out whole. Login pauses are settled
 * by two flags under the same mutex: run_paused_for_login reports the pause and, when
 * take_login_pauses(true) was set, marks it pending. The generate command's wait loop then
 * collects it once with take_pending_login_pause.
 */
#include "cli/cli_ui.h"

#include <string>
#include <utility>

#include "cli/cli_app.h"
#include "core/generation/run/run_texts.h"

namespace tovrel::cli {

void CliUi::append_log(std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_out << line << '\n';
    m_out.flush();
}

void CliUi::show_message(std::string_view title, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_err << title << ' ' << text << '\n';
    m_err.flush();
}

void CliUi::say(std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_out << line << '\n';
    m_out.flush();
}

void CliUi::warn(std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_err << kProgramName << ": " << line << '\n';
    m_err.flush();
}

void CliUi::open_completion_window(const RunCounts& counts) {
    using namespace generation;
    const std::string text = std::string(kCompletionHeading) + ' ' + std::string(kCompletionTotal) +
                             std::to_string(counts.total) + ' ' +
                             std::string(kCompletionSuccesses) + std::to_string(counts.successes) +
                             ' ' + std::string(kCompletionFailures) +
                             std::to_string(counts.failures);
    // The text is built without the lock and show_message takes it; locking here as well would
    // deadlock, since std::mutex is not recursive.
    show_message(kCompletionCaption, text);
}

bool CliUi::run_paused_for_login(const LoginPause& pause) {
    std::lock_guard lock(m_mutex);
    m_out << "row " << pause.row << " (" << pause.id << ") got a " << pause.page
          << " (login or verification page) instead of the item; the run is paused\n";
    if (!pause.address.empty()) {
        m_out << "the marketplace asks for a check at " << pause.address
              << " (pass it in a browser or the desktop program's login window)\n";
    }
    if (!m_take_login_pauses) {
        m_out << "not waiting for a login (--on-login stop, or no terminal): the run stops and "
                 "writes what is finished; log in and run generate again for the rows left\n";
    }
    m_out.flush();
    // A refused pause leaves nothing pending, and the false return tells the run to stop.
    m_login_pause_pending = m_take_login_pauses;
    return m_take_login_pauses;
}

void CliUi::take_login_pauses(bool take) {
    std::lock_guard lock(m_mutex);
    m_take_login_pauses = take;
}

bool CliUi::take_pending_login_pause() {
    std::lock_guard lock(m_mutex);
    // std::exchange hands back the flag and clears it, so each taken pause is answered once;
    // further calls give false until the next pause.
    return std::exchange(m_login_pause_pending, false);
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    // counted(1, "row", "rows") gives "1 row"; counted(0, ...) and counted(3, ...) give "0 rows"
    // and "3 rows".
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

}  // namespace tovrel::cli
