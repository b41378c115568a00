/*
 * Cuts a text into string_view pieces at each separator; both overloads end up in split_at, which
 * keeps empty pieces.
 */
#include "core/text/split.h"

namespace tovrel::text {
namespace {

std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        // Searching resumes after the whole separator, so "aaa" split at "aa" gives "" and "a".
        start = at + separator.size();
    }
}

}  // namespace

std::vector<std::string_view> split(std::string_view text, char separator) {
    // The one-character view points at the parameter; this is fine because the pieces view text,
    // never the separator.
    return split_at(text, std::string_view(&separator, 1));
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    // Without this check, an empty separator would match at the same place forever.
    if (separator.empty()) {
        return {text};
    }
    return split_at(text, separator);
}

}  // namespace tovrel::text
