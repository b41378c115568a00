/*
 * Implements FakeUi's recording. Every Ui callback appends its arguments to a member list under
 * the one mutex. The const getters return copies taken under the same lock, so a test can read
 * them while the core's threads still report. ask_page_range pops from the queue filled by
 * answer_page_range, and run_paused_for_login answers with the flag set by take_login_pauses.
 */
#include "support/fake_ui.h"

namespace tovrel::test {

void FakeUi::append_log(std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_log.emplace_back(line);
}

void FakeUi::show_message(std::string_view title, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back({std::string(title), std::string(text)});
}

void FakeUi::open_completion_window(const RunCounts& counts) {
    std::lock_guard lock(m_mutex);
    m_completions.push_back(counts);
}

void FakeUi::run_state_changed(bool running) {
    std::lock_guard lock(m_mutex);
    m_run_states.push_back(running);
}

void FakeUi::row_finished(const RowOutcome& outcome) {
    std::lock_guard lock(m_mutex);
    m_rows.push_back(outcome);
}

std::optional<PageRange> FakeUi::ask_page_range(int page_count) {
    std::lock_guard lock(m_mutex);
    // The question is recorded even when no answer is queued.
    m_questions.push_back(page_count);
    if (m_answers.empty())
        return std::nullopt;
    // Answers are used first in, first out, each only once; a queued nullopt is returned like any
    // other answer.
    const auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool FakeUi::run_paused_for_login(const LoginPause& pause) {
    std::lock_guard lock(m_mutex);
    m_login_pauses.push_back(pause);
    // The pause is recorded either way; it is refused unless a test has called
    // take_login_pauses(true).
    return m_take_login_pauses;
}

void FakeUi::take_login_pauses(bool take) {
    std::lock_guard lock(m_mutex);
    m_take_login_pauses = take;
}

std::vector<LoginPause> FakeUi::login_pauses() const {
    std::lock_guard lock(m_mutex);
    return m_login_pauses;
}

void FakeUi::answer_page_range(std::optional<PageRange> answer) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<std::string> FakeUi::log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<FakeUi::Message> FakeUi::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

// Substring match over every line, time stamps included.
bool FakeUi::logged(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    for (const auto& line : m_log) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<RunCounts> FakeUi::completions() const {
    std::lock_guard lock(m_mutex);
    return m_completions;
}

std::vector<bool> FakeUi::run_states() const {
    std::lock_guard lock(m_mutex);
    return m_run_states;
}

std::vector<RowOutcome> FakeUi::rows() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

std::vector<int> FakeUi::page_range_questions() const {
    std::lock_guard lock(m_mutex);
    return m_questions;
}

}  // namespace tovrel::test
