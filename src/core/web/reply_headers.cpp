/*
 * Reads a reply's raw header block line by line through block_lines. One function returns the
 * redirect target. The other three return the cookies the reply set, each in its own joined form
 * and with its own case rule: reply_cookie_run ignores case, the rest match as written.
 */
#include "core/web/reply_headers.h"

#include "core/text/markers.h"
#include "core/web/fetch_common.h"

namespace tovrel::web {
namespace {

bool holds(std::string_view text, std::string_view what) {
    return text::find_ignore_case(text, what) != std::string_view::npos;
}

}  // namespace

// The match is case-sensitive and may stand anywhere in the line. Only the name is erased, so text
// before it stays. Each match overwrites the last.
std::string reply_location(std::string_view block) {
    constexpr std::string_view kLocation = "Location:";
    std::string redirect;
    for (std::string_view line : block_lines(block)) {
        if (const std::size_t at = line.find(kLocation); at != std::string_view::npos) {
            std::string rest(line);
            rest.erase(at, kLocation.size());
            redirect = std::string(text::trim(rest));
        }
    }
    return redirect;
}

// Lines are matched case-sensitively. Pairs are joined without a trailing separator: "Set-Cookie:
// a=1; path=/" and "Set-Cookie: b=2;" give "a=1; b=2".
std::string reply_cookie_pairs(std::string_view block) {
    std::string out;
    if (block.find("Set-Cookie:") == std::string_view::npos)
        return out;
    for (std::string_view line : block_lines(block)) {
        if (line.find("Set-Cookie") == std::string_view::npos ||
            text::TextBetweenOpen(line, "=", ";").empty())
            continue;
        if (!out.empty())
            out += "; ";
        out += text::trim(text::TextBetweenOpen(line, "Set-Cookie:", ";"));
    }
    return out;
}

// Matches in any case and cuts each line after its first 12 characters. "Set-Cookie: a=1; path=/"
// gives "a=1;".
std::string reply_cookie_run(std::string_view block) {
    std::string out;
    if (!holds(block, "Set-Cookie: "))
        return out;
    for (std::string_view line : block_lines(block)) {
        if (!holds(line, "Set-Cookie: "))
            continue;
        out += text::TextBefore(line.substr(12), ";");
        out += ';';
    }
    return out;
}

// Every pair is followed by "; ", the last one included: the two lines above give "a=1; b=2; ".
std::string reply_cookie_list(std::string_view block) {
    std::string cookies;
    for (std::string_view line : block_lines(block)) {
        if (line.find("Set-Cookie") != std::string_view::npos) {
            const std::string pair(text::trim(text::TextBetween(line, "Set-Cookie:", ";")));
            if (!pair.empty())
                cookies += pair + "; ";
        }
    }
    return cookies;
}

}  // namespace tovrel::web
