#pragma once

#include <mutex>
#include <ostream>
#include <string_view>

#include "core/ui.h"

namespace tovrel::cli {

/// The Ui of the command line: activity-log lines go to the output stream (UTF-8, one line
/// each), message boxes and the completion window to the error stream as "<title> <text>".
/// Safe to call from the run's workers.
class CliUi : public Ui {
public:
    CliUi(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    void append_log(std::string_view line) override;
    void show_message(std::string_view title, std::string_view text) override;
    void open_completion_window(const RunCounts& counts) override;

private:
    std::mutex m_mutex;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace tovrel::cli
