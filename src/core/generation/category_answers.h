#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The API-tools answers of one run, kept in memory so that later items of a category do not
// fetch the same megabyte again. Nothing of it is written to the cache file.

namespace tovrel::generation {

/// One run's API-tools answers by category id; safe to use from every worker at once.
class CategoryAnswers {
public:
    /// The kept answer for cid, or the result of fetch(), kept when it is not empty. Workers
    /// asking for the same category meanwhile wait for that one fetch instead of making their
    /// own; other categories are not held up.
    std::string get_or_fetch(std::string_view cid, const std::function<std::string()>& fetch);
    /// Forgets every answer (a new run starts).
    void clear();

private:
    struct Entry {
        std::mutex mutex;  // held while the category's answer is fetched
        bool kept = false;
        std::string answer;
    };
    std::mutex m_mutex;  // guards the map, not the entries
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> m_entries;
};

}  // namespace tovrel::generation
