#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/ui.h"

namespace tovrel::test {

/// A Ui that records what the core shows, safe to call from several threads.
class FakeUi : public Ui {
public:
    struct Message {
        std::string title;
        std::string text;
    };

    void append_log(std::string_view line) override;
    void show_message(std::string_view title, std::string_view text) override;
    void breathe() override;

    std::vector<std::string> log() const;
    std::vector<Message> messages() const;
    int breaths() const;
    /// True when some log line contains the text.
    bool logged(std::string_view text) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
    std::vector<Message> m_messages;
    int m_breaths = 0;
};

}  // namespace tovrel::test
