/*
 * Gives ListingUi its own page-range queue and question record, guarded by a mutex separate from
 * FakeUi's. ListingUi::answer_page_range hides FakeUi's rather than overriding it. Answers queued
 * through a FakeUi reference go to the base queue, which this ask_page_range never reads.
 */
#include "support/listing_ui.h"

namespace tovrel::test {

void ListingUi::answer_page_range(std::optional<PageRange> answer) {
    std::lock_guard lock(m_range_mutex);
    m_answers.push_back(answer);
}

std::optional<PageRange> ListingUi::ask_page_range(int page_count) {
    std::lock_guard lock(m_range_mutex);
    m_questions.push_back(page_count);
    if (m_answers.empty())
        return std::nullopt;
    const auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<int> ListingUi::page_range_questions() const {
    std::lock_guard lock(m_range_mutex);
    return m_questions;
}

}  // namespace tovrel::test
