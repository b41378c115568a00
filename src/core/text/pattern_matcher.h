#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The page matcher: the pattern rules of the scrapers' page patterns (ECMAScript-like: case
// ignored, "." stops at a line feed only, an unknown escape stands for its character). Texts are
// UTF-8; bad bytes never match and never fail a search. Not shareable between threads: each
// worker owns its matchers and reuses them search after search.

namespace tovrel::text {

/// A compiled page pattern plus the matches of its last search.
class PatternMatcher {
public:
    PatternMatcher();
    ~PatternMatcher();
    PatternMatcher(PatternMatcher&&) noexcept;
    PatternMatcher& operator=(PatternMatcher&&) noexcept;
    PatternMatcher(const PatternMatcher&) = delete;
    PatternMatcher& operator=(const PatternMatcher&) = delete;

    /// Builds the pattern; false when it cannot be built, and then every search finds nothing.
    bool create(std::string_view pattern, bool ignore_case = true, bool multi_line = true,
                bool global = true);

    /// Searches text (all matches without overlap when global, else the first); returns the count.
    std::size_t search(std::string_view text);

    /// The number of matches of the last search.
    std::size_t count() const;

    /// Group j of match i, both from 1 (j = 0 is the whole match); "" when absent or out of range.
    std::string sub_match(std::size_t i, std::size_t j) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tovrel::text
