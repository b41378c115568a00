#pragma once

#include <string>
#include <string_view>
#include <vector>

// Perl-syntax search-all and replace-all for listing pages, SKU lists, descriptions and rows:
// case ignored, "." crosses line breaks. A pattern that cannot be built, or a search the engine
// aborts, finds nothing. Safe to call from any thread.

namespace tovrel::text {

/// One match: index 0 the whole match, then each group ("" for a group that did not take part).
using PatternMatch = std::vector<std::string>;

/// Every match of pattern in text, left to right without overlap; empty when none or on failure.
std::vector<PatternMatch> PatternSearchAll(std::string_view pattern, std::string_view text);

/// text with every match of pattern replaced by replacement, inserted literally ("$1" stays
/// "$1"); text unchanged when nothing matches or the pattern fails.
std::string PatternReplace(std::string_view text, std::string_view pattern,
                           std::string_view replacement);

}  // namespace tovrel::text
