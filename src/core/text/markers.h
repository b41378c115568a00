#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Cutting text between known markers. Texts are UTF-8; a match never starts or ends inside a
// character. In the markers of TextBetween and TextBefore "#引号" stands for a double quote
// (TextBetweenOpen and TextAfterLast take their markers literally). Case-insensitive searches
// fold ASCII letters only.

namespace tovrel::text {

/// The text after the first left marker found at or after start_gbk (a 1-based position counted
/// in GBK bytes; 0 means 1; a position inside a Chinese character starts at the next
/// character), up to the next right marker after it; "" when either is missing. Case is ignored
/// and "#引号" in a marker stands for a double quote. An empty marker matches where the search
/// starts.
std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        std::size_t start_gbk = 1);

/// The text in front of the first marker at or after start_gbk (1-based GBK bytes; below 1 means
/// 1); "" when the marker is missing. "#引号" in the marker stands for a double quote.
std::string TextBefore(std::string_view text, std::string_view marker, std::size_t start_gbk = 1,
                       bool ignore_case = false);

/// The length of the text in GBK bytes.
std::size_t TextByteLength(std::string_view text);

/// Case-sensitive cut: both markers given → between the first left and the next right; left
/// empty → before the first right; right empty → after the first left; "" when one is missing.
std::string TextBetweenOpen(std::string_view text, std::string_view left, std::string_view right);

/// Everything after the last occurrence of the marker; "" when it does not occur or is empty.
std::string TextAfterLast(std::string_view text, std::string_view marker, bool ignore_case = false);

/// Finds needle in haystack from byte offset from, folding ASCII letters only; npos when absent.
std::size_t find_ignore_case(std::string_view haystack, std::string_view needle,
                             std::size_t from = 0);

/// Lower-cases ASCII letters only.
std::string ascii_lower(std::string_view text);

/// Removes blanks, tabs, CR and LF from both ends.
std::string_view trim(std::string_view text);

/// Removes blanks and tabs from both ends; line breaks stay, so that a check of a typed value
/// after it still sees them.
std::string_view trim_spaces(std::string_view text);

}  // namespace tovrel::text
