/*
 * Replaces every non-overlapping match of a literal string, with the search passed in as a
 * function: replace_every uses an exact find, and replace_every_ignore_case uses find_ignore_case
 * from markers.h. Both share the scan in replace_with.
 */
#include "core/text/literal_replace.h"

#include "core/text/markers.h"

namespace tovrel::text {
namespace {

template <typename Find>
std::string replace_with(std::string_view text, std::string_view from, std::string_view to,
                         Find find) {
    // An empty pattern would match at every offset, so the text comes back unchanged.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = find(text, from, 0); at != std::string_view::npos;
         at = find(text, from, start)) {
        out.append(text.substr(start, at - start));
        out.append(to);
        // The search resumes after the match, so inserted text is never rescanned: "aaa" with "aa"
        // replaced by "b" gives "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

std::string replace_every(std::string_view text, std::string_view from, std::string_view to) {
    return replace_with(text, from, to,
                        [](std::string_view haystack, std::string_view needle, std::size_t from) {
                            return haystack.find(needle, from);
                        });
}

std::string replace_every_ignore_case(std::string_view text, std::string_view from,
                                      std::string_view to) {
    return replace_with(text, from, to,
                        [](std::string_view haystack, std::string_view needle, std::size_t from) {
                            return text::find_ignore_case(haystack, needle, from);
                        });
}

}  // namespace tovrel::text
