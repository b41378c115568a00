/*
 * Finds the description, the wireless description and the subtitle between fixed marker pairs in
 * item pages and service answers, and rewrites them into the package's form. Every marker pair is
 * read through between, which takes the text after the left marker up to the next right marker.
 * The clean_up template applies a replacement table step by step. The gateway step calls
 * double_quotes and then clean_description_addresses. wireless_description doubles its own quotes
 * as its last rewrite.
 */
#include "core/generation/description/description_texts.h"

#include "core/text/json_unescape.h"
#include "core/text/literal_replace.h"
#include "core/text/markers.h"
#include "core/text/pattern_search.h"
#include "core/text/split.h"

namespace tovrel::generation {
namespace {

// clang-format off
constexpr std::string_view kMallSubtitle[]      = {"<p>", "</p>"};
constexpr std::string_view kOrdinarySubtitle[]  = {"subtitle\">", "</p>"};
constexpr std::string_view kDescUrl[]           = {"descUrl\":\"", "\""};
constexpr std::string_view kMallScript[]        = {"var desc='", "';"};
constexpr std::string_view kMobileDescription[] = {"tfsContent : '", "',"};
// The pages come as a JSON string array; these markers keep only the inside of the brackets, so
// the first fragment's opening quote and the last fragment's closing quote stay outside.
constexpr std::string_view kWirelessPages[]     = {"pages\":[\"", "\"]"};

// The address clean-up, in order, each replacing every occurrence with case respected.
struct Replacement {
    std::string_view from;
    std::string_view to;
};
constexpr Replacement kDescriptionCleanUp[] = {
    {"=\"\"//",   "=\"\"http://"},
    {"https://", "http://"},
    {"\\",       ""},
    {"_.webp",   ""},
};
constexpr Replacement kWirelessCleanUp[] = {
    {"<img>//",  "<img>http://"},
    {"https://", "http://"},
};
// clang-format on

constexpr std::string_view kSizedImage = "<img size=.*?>//";
constexpr std::string_view kPlainImage = "<img>http://";
constexpr std::string_view kPageSeparator = "\",\"";
constexpr std::string_view kWapDescOpen = "<wapDesc>";
constexpr std::string_view kWapDescClose = "</wapDesc>";

// A reference to a fixed two-element array lets each marker table be passed whole, with its size
// checked at compile time.
std::string between(std::string_view text, const std::string_view (&markers)[2]) {
    return text::TextBetween(text, markers[0], markers[1]);
}

template <std::size_t N>
std::string clean_up(std::string_view text, const Replacement (&steps)[N]) {
    // Each step runs over the output of the step before, so a later step can match text that an
    // earlier one produced.
    std::string out(text);
    for (const Replacement& step : steps) {
        out = text::replace_every(out, step.from, step.to);
    }
    return out;
}

}  // namespace

std::string mall_subtitle(std::string_view page) {
    const std::string first = between(page, kMallSubtitle);
    // Tabs are removed everywhere in the text, not only at the ends, so "a\tb" becomes "ab"; the
    // second trim takes edges that only show once the tabs are gone.
    return std::string(text::trim(text::replace_every(text::trim(first), "\t", "")));
}

std::string ordinary_subtitle(std::string_view page) {
    return std::string(text::trim(between(page, kOrdinarySubtitle)));
}

std::string mall_description_address(std::string_view page) {
    return "http:" + std::string(text::trim(between(page, kDescUrl)));
}

std::string mall_description(std::string_view script) {
    return between(script, kMallScript);
}

std::string mobile_description_address(std::string_view mobile_detail_host, std::string_view id) {
    return "http://" + std::string(mobile_detail_host) + "/cache/wdesc/5.0?id=" + std::string(id);
}

std::string wireless_description_address(std::string_view mobile_detail_host, std::string_view id) {
    return "http://" + std::string(mobile_detail_host) + "/cache/mdesc/5.0?id=" + std::string(id);
}

std::string ordinary_description(std::string_view reply) {
    return between(reply, kMobileDescription);
}

std::string double_quotes(std::string_view text) {
    // A quote becomes two quotes, so `a"b` becomes `a""b`.
    return text::replace_every(text, "\"", "\"\"");
}

std::string wireless_description(std::string_view reply) {
    // Each page fragment is a JSON string: its escapes are read before the fragments are run
    // together, so an escaped quote inside one cannot pass for a separator.
    const std::string list = between(reply, kWirelessPages);
    std::string pages;
    // The separator is quote, comma, quote, so `a","b` gives the fragments a and b, and they are
    // joined as "ab" with nothing between them.
    for (std::string_view fragment : text::split(list, kPageSeparator))
        pages += text::json_unescape(fragment);
    // The test respects case; the pattern itself ignores it.
    if (pages.find("img size") != std::string::npos) {
        pages = text::PatternReplace(pages, kSizedImage, kPlainImage);
    }
    // Quotes are doubled only after the JSON escapes are read, so an escaped \" inside a fragment
    // ends up as "".
    pages = double_quotes(pages);
    return std::string(kWapDescOpen) + pages + std::string(kWapDescClose);
}

std::string clean_description_addresses(std::string_view description) {
    return clean_up(description, kDescriptionCleanUp);
}

std::string clean_wireless_addresses(std::string_view wireless) {
    return clean_up(wireless, kWirelessCleanUp);
}

}  // namespace tovrel::generation
