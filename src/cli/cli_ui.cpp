#include "cli/cli_ui.h"

#include <string>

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
    show_message(kCompletionCaption, text);
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

}  // namespace tovrel::cli
