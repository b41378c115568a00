/*
 * Pulls one field out of a page by trying several alternatives in order. Each is either a marker
 * pair cut with TextBetween or a pattern whose group 1 is taken. The first result that passes
 * counts_as_found wins. pattern_literal escapes text so that it can be placed inside such a
 * pattern.
 */
#include "core/text/marker_table.h"

#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"

namespace tovrel::text {
namespace {

// For NotBlank, text made only of blanks, tabs, CR or LF is treated as missing. The text that is
// returned is still the untrimmed cut.
bool counts_as_found(std::string_view cut, FoundWhen found) {
    return found == FoundWhen::NotBlank ? !trim(cut).empty() : !cut.empty();
}

}  // namespace

std::string text_between(std::string_view text, const MarkerPair& pair) {
    return TextBetween(text, pair.left, pair.right, pair.start_gbk);
}

std::string first_text_between(std::string_view text, std::span<const MarkerPair> pairs,
                               FoundWhen found) {
    for (const MarkerPair& pair : pairs) {
        std::string cut = text_between(text, pair);
        if (counts_as_found(cut, found))
            return cut;
    }
    return {};
}

std::string first_pattern_group(std::string_view text, std::span<const std::string_view> patterns,
                                FoundWhen found) {
    text::PatternMatcher matcher;
    for (std::string_view pattern : patterns) {
        // Case is ignored, the pattern is multi-line, and it is not global, so each search finds
        // at most one match. The same matcher is rebuilt for every pattern.
        matcher.create(pattern, true, true, false);
        if (matcher.search(text) == 0)
            continue;
        // Group 1 of the only match; a pattern without a group yields "".
        std::string group = matcher.sub_match(1, 1);
        if (counts_as_found(group, found))
            return group;
    }
    return {};
}

std::string pattern_literal(std::string_view text) {
    // The backslash is listed here too, so a literal backslash is doubled.
    constexpr std::string_view kOperators = "\\^$.|?*+()[]{}";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (kOperators.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace tovrel::text
