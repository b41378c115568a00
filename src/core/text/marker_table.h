#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Ordered alternatives for one field: a table of marker pairs, tried in turn until one of them
// cuts a text out, and a table of patterns for the pages whose markers are padded with blanks.

namespace tovrel::text {

/// A left and a right marker for TextBetween, and where the search for the left one starts.
struct MarkerPair {
    std::string_view left;
    std::string_view right;
    std::size_t start_gbk = 1;  ///< 1-based position in GBK bytes, as TextBetween takes it
};

/// The TextBetween of one pair.
std::string text_between(std::string_view text, const MarkerPair& pair);

/// What a pair must cut out to end the walk.
enum class FoundWhen {
    NotEmpty,  ///< any text at all
    NotBlank,  ///< some text besides blanks, tabs, CR and LF
};

/// The TextBetween of the first pair whose text counts as found, as it was cut (not trimmed);
/// "" when no pair's does.
std::string first_text_between(std::string_view text, std::span<const MarkerPair> pairs,
                               FoundWhen found = FoundWhen::NotEmpty);

/// Group 1 of the first match of the first pattern (page pattern syntax: case ignored) whose
/// group counts as found, as it matched; "" when no pattern's does.
std::string first_pattern_group(std::string_view text, std::span<const std::string_view> patterns,
                                FoundWhen found = FoundWhen::NotEmpty);

/// text with every character that a page pattern reads as an operator escaped by a backslash,
/// so that it matches itself.
std::string pattern_literal(std::string_view text);

}  // namespace tovrel::text
