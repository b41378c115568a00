#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ui.h"

namespace tovrel::test {

/// The one Ui of the tests: records everything the core reports, answers the page-range
/// question from a queue of scripted answers (nothing once the queue is empty), and is safe to
/// call from several threads at once, as the core does.
class FakeUi : public Ui {
public:
    struct Message {
        std::string title;
        std::string text;
    };

    void append_log(std::string_view line) override;
    void show_message(std::string_view title, std::string_view text) override;
    void open_completion_window(const RunCounts& counts) override;
    void run_state_changed(bool running) override;
    void row_finished(const RowOutcome& outcome) override;
    std::optional<PageRange> ask_page_range(int page_count) override;
    bool run_paused_for_login(const LoginPause& pause) override;

    /// Queues the answer to the next page-range question.
    void answer_page_range(std::optional<PageRange> answer);
    /// Whether login pauses are taken (the test then resumes or stops the run) or refused, as
    /// a Ui without a window refuses them; refused by default.
    void take_login_pauses(bool take);

    std::vector<std::string> log() const;
    std::vector<Message> messages() const;
    /// True when some log line contains the text.
    bool logged(std::string_view text) const;
    std::vector<RunCounts> completions() const;
    std::vector<bool> run_states() const;
    std::vector<RowOutcome> rows() const;
    /// The page counts of the page-range questions asked, in order.
    std::vector<int> page_range_questions() const;
    /// The login pauses told, in order.
    std::vector<LoginPause> login_pauses() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
    std::vector<Message> m_messages;
    std::vector<RunCounts> m_completions;
    std::vector<bool> m_run_states;
    std::vector<RowOutcome> m_rows;
    std::deque<std::optional<PageRange>> m_answers;
    std::vector<int> m_questions;
    bool m_take_login_pauses = false;
    std::vector<LoginPause> m_login_pauses;
};

}  // namespace tovrel::test
