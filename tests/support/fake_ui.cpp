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

void FakeUi::breathe() {
    std::lock_guard lock(m_mutex);
    ++m_breaths;
}

std::vector<std::string> FakeUi::log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<FakeUi::Message> FakeUi::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int FakeUi::breaths() const {
    std::lock_guard lock(m_mutex);
    return m_breaths;
}

bool FakeUi::logged(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    for (const auto& line : m_log) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace tovrel::test
