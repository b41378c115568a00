#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "core/ui.h"

namespace tovrel::cli {

/// The Ui of the command line: activity-log lines go to the output stream (UTF-8, one line
/// each), message boxes and the completion window to the error stream as "<title> <text>".
/// The command line's own words for its user are plain lines without a time stamp: results on
/// the output stream, problems on the error stream. Safe to call from the run's workers.
class CliUi : public Ui {
public:
    CliUi(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    void append_log(std::string_view line) override;
    void show_message(std::string_view title, std::string_view text) override;
    void open_completion_window(const RunCounts& counts) override;
    /// Says that the run paused at a login or verification page; takes the pause when
    /// take_login_pauses(true) was called (the generate command then asks its user), else
    /// refuses it and the run stops, writing what is finished.
    bool run_paused_for_login(const LoginPause& pause) override;

    /// Whether login pauses are taken from now on.
    void take_login_pauses(bool take);
    /// True once a taken login pause waits for an answer; the call clears it.
    bool take_pending_login_pause();

    /// Writes a plain line to the output stream.
    void say(std::string_view line);
    /// Writes a plain line to the error stream after "tovrel-cli: ".
    void warn(std::string_view line);

private:
    std::mutex m_mutex;
    bool m_take_login_pauses = false;
    bool m_login_pause_pending = false;
    std::ostream& m_out;
    std::ostream& m_err;
};

/// "1 row", "3 rows": a count and the word that goes with it, for the plain lines.
std::string counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace tovrel::cli
