#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/generation/shared_text.h"
#include "core/web/endpoints.h"

// The API-tools answers of one run, kept in memory so that later items of a category do not
// fetch the same megabyte again. Nothing of it is written to the cache file. The store has a
// byte budget: past it the answer used longest ago goes first, so a run of many categories
// holds no more than the budget however long it is.

namespace tovrel::generation {

/// One run's API-tools answers by category id; safe to use from every worker at once.
class CategoryAnswers {
public:
    /// A store that keeps at most budget bytes of answers.
    explicit CategoryAnswers(std::size_t budget = web::kDefaultKeptBytes) : m_budget(budget) {}

    /// The kept answer for cid, or the result of fetch(), kept when it is not empty and fits
    /// the budget. Workers asking for the same category meanwhile wait for that one fetch
    /// instead of making their own; other categories are not held up. The answer is shared,
    /// not copied: it stays valid for its holder after the store lets it go.
    SharedText get_or_fetch(std::string_view cid, const std::function<std::string()>& fetch);
    /// Forgets every answer (a new run starts).
    void clear();
    /// Sets the budget (answers over it are let go at once, longest unused first).
    void set_budget(std::size_t bytes);
    /// The bytes of the answers kept now.
    std::size_t kept_bytes() const;
    /// The number of answers kept now.
    std::size_t kept_count() const;

private:
    struct Entry {
        std::mutex fetching;  // held while the category's answer is fetched
        // The rest is guarded by the store's mutex.
        SharedText answer;
        bool kept = false;
        std::list<std::string>::iterator use;  // its place in m_uses while kept
    };
    using Entries = std::map<std::string, std::shared_ptr<Entry>, std::less<>>;

    SharedText kept_answer(Entry& entry);
    void keep(std::string_view cid, const std::shared_ptr<Entry>& entry, SharedText answer);
    void let_go(Entries::iterator it);
    void fit_budget();

    mutable std::mutex m_mutex;  // guards everything below and the entries' kept answers
    Entries m_entries;
    std::list<std::string> m_uses;  // kept categories, used last first
    std::size_t m_bytes = 0;
    std::size_t m_budget;
};

}  // namespace tovrel::generation
