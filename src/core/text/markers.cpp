/*
 * Finds markers in UTF-8 text and cuts out the text between, before or after them. Searches go
 * through memmem or a memchr-driven case-folding scan. on_boundaries checks each hit so that no
 * match starts or ends inside a multi-byte character, and a rejected hit is retried one byte
 * further on. TextBetween and TextBefore first turn the quote word in their markers into a double
 * quote and convert a 1-based GBK start position to a byte offset; TextBetweenOpen and
 * TextAfterLast use their markers as given. No state is kept between calls.
 */
#include "core/text/markers.h"

#include <cstring>

#include "core/text/codepage.h"
#include "core/text/utf8_scan.h"

namespace tovrel::text {
namespace {

constexpr std::string_view kQuoteWord = "#引号";

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The caller must make sure that n bytes are readable from both a and b; only ASCII letters are
// folded.
bool equal_ignore_case(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

/// Every "#引号" in the marker as a double quote.
std::string with_quotes(std::string_view marker) {
    std::string out;
    out.reserve(marker.size());
    std::size_t i = 0;
    while (true) {
        // The search resumes after the inserted quote's source, so the text that was put in is
        // never searched again.
        const std::size_t hit = marker.find(kQuoteWord, i);
        if (hit == std::string_view::npos)
            break;
        out.append(marker.substr(i, hit - i));
        out += '"';
        i = hit + kQuoteWord.size();
    }
    out.append(marker.substr(i));
    return out;
}

/// A match must start and end on character boundaries; with valid UTF-8 on both sides this
/// only rules something out when the needle itself starts or ends in the middle of a character.
bool on_boundaries(std::string_view hay, std::size_t pos, std::size_t len) {
    // A pos equal to hay.size() is an end-of-text match and counts as on a boundary.
    if (pos < hay.size() && utf8::is_continuation(hay[pos]))
        return false;
    const std::size_t end = pos + len;
    return end >= hay.size() || !utf8::is_continuation(hay[end]);
}

/// The first occurrence of needle at or after from, bytes compared as they are (glibc's memmem
/// is much faster than a byte loop on long pages).
std::size_t find_bytes(std::string_view hay, std::string_view needle, std::size_t from) {
    // An empty needle matches right at from, even at the very end.
    if (from > hay.size())
        return std::string_view::npos;
    if (needle.empty())
        return from;
    // Also keeps an empty view, which may have no storage, away from memmem.
    if (hay.size() - from < needle.size())
        return std::string_view::npos;
    // memmem compares raw bytes; character boundaries are checked by the caller.
    const void* hit = memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
    return hit == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
}

std::size_t find_case_sensitive(std::string_view hay, std::string_view needle, std::size_t from) {
    while (true) {
        const std::size_t pos = find_bytes(hay, needle, from);
        // An empty needle returns from at once; otherwise a hit that splits a character would be
        // retried forever at the same place.
        if (pos == std::string_view::npos || needle.empty() ||
            on_boundaries(hay, pos, needle.size()))
            return pos;
        // The next search starts one byte later, so the loop moves forward and ends.
        from = pos + 1;
    }
}

bool has_ascii_letter(std::string_view text) {
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    }
    return false;
}

std::size_t find_marker(std::string_view hay, std::string_view needle, std::size_t from,
                        bool ignore_case) {
    return ignore_case ? find_ignore_case(hay, needle, from)
                       : find_case_sensitive(hay, needle, from);
}

/// The byte offset where a search from the 1-based GBK position start_gbk begins.
std::size_t start_offset(std::string_view text, std::size_t start_gbk) {
    // Position 0 or 1 means the start of the text; for a larger start_gbk, the start_gbk - 1 GBK
    // bytes before it are converted to a UTF-8 offset.
    return start_gbk <= 1 ? 0 : gbk::utf8_offset(text, start_gbk - 1);
}

}  // namespace

// Finds needle starting at byte from, folding only ASCII letters. Candidate positions are the
// nearest bytes equal to either case of needle's first byte. The rest of the needle is compared
// with folding, and the whole hit must lie on character boundaries. For example, with "xAbc" and
// "ab", no 'a' is found but 'A' is found at 1; "b" matches "b", so the result is 1.
std::size_t find_ignore_case(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size())
        return std::string_view::npos;
    if (needle.empty())
        return from;
    if (needle.size() > haystack.size() - from)
        return std::string_view::npos;
    // A needle with no letters reads the same in every case, so the memmem path gives the same
    // result faster.
    if (!has_ascii_letter(needle))
        return find_case_sensitive(haystack, needle, from);

    const char* base = haystack.data();
    // Start positions after last leave too few bytes for the needle; that is why q + 1 plus
    // rest_len stays inside haystack.
    const char* const last = base + (haystack.size() - needle.size());  // last possible start
    const char lower = fold(needle[0]);
    // When the first byte is not a letter, upper equals lower and only one memchr chain is kept.
    const char upper =
        (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 'a' + 'A') : lower;
    const char* rest = needle.data() + 1;
    const std::size_t rest_len = needle.size() - 1;

    // The next occurrence of each case of the first byte, found with memchr and kept until
    // the scan passes it.
    const char* p = base + from;
    const char* next_lower = nullptr;
    const char* next_upper = nullptr;
    while (p <= last) {
        const std::size_t span = static_cast<std::size_t>(last - p) + 1;
        // A cached hit at or after p is still the next one, so memchr runs again only once the
        // scan has passed it.
        if (next_lower == nullptr || next_lower < p)
            next_lower = static_cast<const char*>(std::memchr(p, lower, span));
        if (upper == lower) {
            next_upper = next_lower;
        } else if (next_upper == nullptr || next_upper < p) {
            next_upper = static_cast<const char*>(std::memchr(p, upper, span));
        }
        // memchr's "not found" stays found-nothing for the rest of the scan.
        if (next_lower == nullptr)
            next_lower = last + 1;
        if (next_upper == nullptr)
            next_upper = last + 1;
        // Taking the nearer of the two case candidates keeps the scan going left to right.
        const char* q = next_lower < next_upper ? next_lower : next_upper;
        if (q > last)
            return std::string_view::npos;
        const auto pos = static_cast<std::size_t>(q - base);
        // q + 1 plus rest_len stays within haystack because q is at most last.
        if (equal_ignore_case(q + 1, rest, rest_len) && on_boundaries(haystack, pos, needle.size()))
            return pos;
        // A failed candidate moves the scan one byte past itself.
        p = q + 1;
    }
    return std::string_view::npos;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = fold(c);
    return out;
}

// Text made only of blanks gives an empty view. The result views the input, so the input must
// outlive it.
std::string_view trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string_view trim_spaces(std::string_view text) {
    constexpr std::string_view kSpaces = " \t";
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        std::size_t start_gbk) {
    const std::string l = with_quotes(left);
    const std::string r = with_quotes(right);
    // The start is computed on the original text, not on the markers after quote rewriting.
    const std::size_t from = start_offset(text, start_gbk);
    const std::size_t at = find_ignore_case(text, l, from);
    if (at == std::string_view::npos)
        return {};
    // The right marker is searched only after the whole left marker, so the two never overlap. An
    // empty right marker matches at begin and gives "".
    const std::size_t begin = at + l.size();
    const std::size_t end = find_ignore_case(text, r, begin);
    if (end == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, end - begin));
}

// Without ignore_case, the search keeps case but still uses the character-boundary rule.
std::string TextBefore(std::string_view text, std::string_view marker, std::size_t start_gbk,
                       bool ignore_case) {
    const std::string m = with_quotes(marker);
    const std::size_t at = find_marker(text, m, start_offset(text, start_gbk), ignore_case);
    if (at == std::string_view::npos)
        return {};
    return std::string(text.substr(0, at));
}

std::size_t TextByteLength(std::string_view text) {
    return gbk::byte_length(text);
}

std::string TextBetweenOpen(std::string_view text, std::string_view left, std::string_view right) {
    std::size_t begin = 0;
    if (!left.empty()) {
        // Markers are taken as given, so the quote word stays as written and case is kept.
        const std::size_t at = find_case_sensitive(text, left, 0);
        if (at == std::string_view::npos)
            return {};
        begin = at + left.size();
    }
    if (right.empty())
        return std::string(text.substr(begin));
    const std::size_t end = find_case_sensitive(text, right, begin);
    if (end == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, end - begin));
}

std::string TextAfterLast(std::string_view text, std::string_view marker, bool ignore_case) {
    if (marker.empty() || marker.size() > text.size())
        return {};
    // pos is the last start where the whole marker still fits.
    std::size_t pos = text.size() - marker.size();
    while (true) {
        if (!ignore_case) {
            // rfind returns the last match that starts at or before pos.
            pos = text.rfind(marker, pos);
            if (pos == std::string_view::npos)
                return {};
        }
        const bool same =
            !ignore_case || equal_ignore_case(text.data() + pos, marker.data(), marker.size());
        if (same && on_boundaries(text, pos, marker.size()))
            return std::string(text.substr(pos + marker.size()));
        // Stops at 0 before the decrement, which would otherwise wrap around the unsigned pos.
        if (pos == 0)
            return {};
        --pos;
    }
}

}  // namespace tovrel::text
