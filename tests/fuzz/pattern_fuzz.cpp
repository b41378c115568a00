// Both pattern engines over any pattern and page text: no pattern crashes or hangs them, every
// match is a piece of the text, and a replace that finds nothing leaves the text as it was. The
// texts are kept short so that one input cannot take the whole run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/pattern_matcher.h"
#include "core/text/pattern_search.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

constexpr std::size_t kMaxPattern = 256;
constexpr std::size_t kMaxText = 4096;

void check_matcher(std::string_view pattern, std::string_view text, unsigned flags) {
    text::PatternMatcher matcher;
    const bool global = (flags & 4) != 0;
    if (!matcher.create(pattern, (flags & 1) != 0, (flags & 2) != 0, global)) {
        check(matcher.search(text) == 0, "a pattern that cannot be built finds nothing");
        return;
    }
    const std::size_t count = matcher.search(text);
    check(count == matcher.count(), "count tells the matches of the last search");
    check(count <= text.size() + 1, "matches never overlap");
    check(global || count <= 1, "a search that is not global finds one match at most");
    std::size_t at = 0;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string whole = matcher.sub_match(i, 0);
        check(fuzz::is_piece_of(whole, text), "a match is a piece of the text");
        for (std::size_t j = 1; j <= 3; ++j) {
            check(fuzz::is_piece_of(matcher.sub_match(i, j), text),
                  "a group is a piece of the text");
        }
        // Matches come left to right: each non-empty one lies after the one before.
        if (!whole.empty()) {
            const std::size_t found = text.find(whole, at);
            check(found != std::string_view::npos, "matches come left to right");
            at = found + whole.size();
        }
    }
    check(matcher.sub_match(count + 1, 0).empty() && matcher.sub_match(0, 0).empty(),
          "a match out of range is empty");
    // The same matcher searches again with the same result.
    check(matcher.search(text) == count, "a second search finds the same");
}

void check_search(std::string_view pattern, std::string_view text, std::string_view replacement) {
    const auto matches = text::PatternSearchAll(pattern, text);
    for (const auto& match : matches) {
        check(!match.empty(), "a match has its whole text");
        for (const std::string& group : match) {
            check(fuzz::is_piece_of(group, text), "a match is a piece of the text");
        }
    }
    const std::string replaced = text::PatternReplace(text, pattern, replacement);
    // The replacement goes in literally, once for each match the search finds.
    std::size_t expected = text.size();
    for (const auto& match : matches) {
        expected = expected - match[0].size() + replacement.size();
    }
    check(replaced.size() == expected, "a replace puts the replacement in for every match");
    if (matches.empty()) {
        check(replaced == text, "a replace that finds nothing leaves the text as it was");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto part = fuzz::parts(data, size, 4);
    const std::string_view pattern = part[0].substr(0, kMaxPattern);
    const std::string_view text = part[1].substr(0, kMaxText);
    const unsigned flags = part[3].empty() ? 7 : static_cast<unsigned char>(part[3][0]);
    check_matcher(pattern, text, flags);
    check_search(pattern, text, part[2].substr(0, 64));
    return 0;
}
