#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/pattern_matcher.h"

// Searches over one item's CategoryData. The lookups built from property and value names all
// begin with a long literal; a plain substring search for a piece of it rules out most texts
// before the pattern engine runs, which keeps a megabyte of category text fast.

namespace tovrel::generation {

/// A piece of text that every match of the pattern must contain byte for byte, taken from the
/// pattern's leading literal: its longest run of characters without case (the engine ignores
/// case, so letters are left out); "" when no run is long enough to be worth a search.
std::string required_literal(std::string_view pattern);

/// Runs patterns over one CategoryData; each search replaces the matches of the one before.
/// The patterns it builds are kept by its thread for the lookups after it: items of a run ask
/// for the same property names again and again, and building one costs as much as a search.
class CategoryLookup {
public:
    /// The text must outlive the lookup.
    explicit CategoryLookup(std::string_view category_data) : m_text(category_data) {}
    /// Hands its last pattern back to the thread's store.
    ~CategoryLookup();
    CategoryLookup(const CategoryLookup&) = delete;
    CategoryLookup& operator=(const CategoryLookup&) = delete;

    /// Runs the pattern over the whole text (all matches); returns the count. A pattern that
    /// cannot be built, or whose required literal the text lacks, finds nothing.
    std::size_t search(std::string_view pattern);
    /// The number of matches of the last search.
    std::size_t count() const { return m_count; }
    /// Group j of match i, both from 1; "" when absent.
    std::string sub_match(std::size_t i, std::size_t j) const;
    /// The category text.
    std::string_view text() const { return m_text; }

private:
    void give_back();

    std::string_view m_text;
    std::string m_pattern;                            // what m_matcher was built from
    std::unique_ptr<text::PatternMatcher> m_matcher;  // null before the first search
    std::size_t m_count = 0;
};

}  // namespace tovrel::generation
