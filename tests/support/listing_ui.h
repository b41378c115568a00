#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "support/fake_ui.h"

namespace tovrel::test {

/// A FakeUi that answers the page-range question from a queue of scripted answers (nothing
/// once the queue is empty) and records the page counts it was asked about.
class ListingUi : public FakeUi {
public:
    /// Queues the answer to the next page-range question.
    void answer_page_range(std::optional<PageRange> answer);

    std::optional<PageRange> ask_page_range(int page_count) override;

    /// The page counts of the questions asked, in order.
    std::vector<int> page_range_questions() const;

private:
    mutable std::mutex m_range_mutex;
    std::deque<std::optional<PageRange>> m_answers;
    std::vector<int> m_questions;
};

}  // namespace tovrel::test
