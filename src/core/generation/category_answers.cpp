#include "core/generation/category_answers.h"

namespace tovrel::generation {

SharedText CategoryAnswers::kept_answer(Entry& entry) {
    m_uses.splice(m_uses.begin(), m_uses, entry.use);
    return entry.answer;
}

void CategoryAnswers::let_go(Entries::iterator it) {
    Entry& entry = *it->second;
    if (entry.kept) {
        m_bytes -= entry.answer.size();
        m_uses.erase(entry.use);
        entry.kept = false;
        entry.answer = SharedText();
    }
    m_entries.erase(it);
}

void CategoryAnswers::fit_budget() {
    while (m_bytes > m_budget && !m_uses.empty()) {
        const auto it = m_entries.find(m_uses.back());
        if (it == m_entries.end()) {
            m_uses.pop_back();  // cannot happen: every kept category has its entry
            continue;
        }
        let_go(it);
    }
}

void CategoryAnswers::keep(std::string_view cid, const std::shared_ptr<Entry>& entry,
                           SharedText answer) {
    auto it = m_entries.find(cid);
    // The entry was let go while it was fetched again: it comes back. Another entry in its
    // place (a fetch of its own) keeps its answer, and this one is only handed out.
    if (it == m_entries.end())
        it = m_entries.emplace(std::string(cid), entry).first;
    if (it->second != entry || answer.empty() || answer.size() > m_budget) {
        if (it->second == entry && !entry->kept && entry.use_count() <= 2)
            m_entries.erase(it);  // nobody waits on it: no empty entry stays behind
        return;
    }
    entry->answer = std::move(answer);
    entry->kept = true;
    m_uses.push_front(it->first);
    entry->use = m_uses.begin();
    m_bytes += entry->answer.size();
    fit_budget();
}

SharedText CategoryAnswers::get_or_fetch(std::string_view cid,
                                         const std::function<std::string()>& fetch) {
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(cid);
        if (it == m_entries.end())
            it = m_entries.emplace(std::string(cid), std::make_shared<Entry>()).first;
        entry = it->second;
        if (entry->kept)
            return kept_answer(*entry);
    }
    // A fetch ends at its time-out or at once on a stop, so the wait here is bounded too.
    std::lock_guard fetching(entry->fetching);
    {
        std::lock_guard lock(m_mutex);
        if (entry->kept)
            return kept_answer(*entry);  // fetched by the worker this one waited for
    }
    SharedText answer(fetch());
    std::lock_guard lock(m_mutex);
    keep(cid, entry, answer);
    return answer;
}

void CategoryAnswers::clear() {
    std::lock_guard lock(m_mutex);
    for (auto& [cid, entry] : m_entries) {
        entry->kept = false;
        entry->answer = SharedText();
    }
    m_entries.clear();
    m_uses.clear();
    m_bytes = 0;
}

void CategoryAnswers::set_budget(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_budget = bytes;
    fit_budget();
}

std::size_t CategoryAnswers::kept_bytes() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::size_t CategoryAnswers::kept_count() const {
    std::lock_guard lock(m_mutex);
    return m_uses.size();
}

}  // namespace tovrel::generation
