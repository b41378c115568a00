/*
 * Collects every text between two markers by turning them into one lazy pattern and reading group
 * 1 of each global match.
 */
#include "core/text/text_between_all.h"

#include "core/text/pattern_matcher.h"

namespace tovrel::text {

namespace {

std::string escape_marker(std::string_view marker) {
    std::string escaped;
    escaped.reserve(marker.size() + 4);
    for (char c : marker) {
        // Only these three characters are escaped; brackets, dots and the rest pass through as
        // pattern syntax.
        if (c == '?' || c == '*' || c == '+') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::vector<std::string> TextBetweenAll(std::string_view text, std::string_view left,
                                        std::string_view right) {
    std::vector<std::string> found;
    PatternMatcher matcher;
    // The lazy group stops at the first right marker. Because "." stops at LF, a pair split across
    // lines does not match. A pattern that cannot be built gives an empty list.
    if (!matcher.create(escape_marker(left) + "(.*?)" + escape_marker(right))) {
        return found;
    }
    const std::size_t count = matcher.search(text);
    found.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        // Each match has exactly one group from this builder, so group 1 is the marked text.
        found.push_back(matcher.sub_match(i, 1));
    }
    return found;
}

}  // namespace tovrel::text
