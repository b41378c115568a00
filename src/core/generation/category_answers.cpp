#include "core/generation/category_answers.h"

namespace tovrel::generation {

std::string CategoryAnswers::get_or_fetch(std::string_view cid,
                                          const std::function<std::string()>& fetch) {
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(cid);
        if (it == m_entries.end())
            it = m_entries.emplace(std::string(cid), std::make_shared<Entry>()).first;
        entry = it->second;
    }
    // A fetch ends at its time-out or at once on a stop, so the wait here is bounded too.
    std::lock_guard lock(entry->mutex);
    if (entry->kept)
        return entry->answer;
    std::string answer = fetch();
    if (!answer.empty()) {
        entry->answer = answer;
        entry->kept = true;
    }
    return answer;
}

void CategoryAnswers::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

}  // namespace tovrel::generation
