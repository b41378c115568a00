#include "core/web/cookie_helpers.h"

#include <vector>

#include "core/text/markers.h"
#include "core/text/split.h"
#include "core/web/url.h"

namespace tovrel::web {
namespace {

constexpr char kPairSeparator = ';';

// The trimmed name of a "name=value" piece; has_equals tells whether it holds an "=" at all.
std::string_view pair_name(std::string_view piece, bool* has_equals) {
    const std::size_t eq = piece.find('=');
    *has_equals = eq != std::string_view::npos;
    return text::trim(piece.substr(0, eq));
}

}  // namespace

std::string StoredCookies(const CookieStore& store, std::string_view host_or_domain,
                          std::string_view name) {
    // Because the address is plain http with path "/", secure cookies and cookies whose path does
    // not cover "/" are left out.
    const std::string all = store.cookies_for(
        "http://" + parse_url(host_or_domain, HostStart::AfterLeadingScheme).host);
    if (name.empty()) {
        return all;
    }
    const std::string_view wanted = text::trim(name);
    for (std::string_view piece : text::split(all, kPairSeparator)) {
        bool has_equals = false;
        // The first piece with that name wins; in "a=1; b=2" the name "b" gives "2". A piece
        // without "=" never matches.
        if (pair_name(piece, &has_equals) == wanted && has_equals) {
            return std::string(piece.substr(piece.find('=') + 1));
        }
    }
    return "";
}

std::string MergeCookies(std::string& base, std::string_view added) {
    // The base as trimmed pieces; empty pieces carry nothing.
    std::vector<std::string> pairs;
    for (std::string_view piece : text::split(text::trim(base), kPairSeparator)) {
        if (!text::trim(piece).empty()) {
            pairs.emplace_back(text::trim(piece));
        }
    }
    for (std::string_view piece : text::split(text::trim(added), kPairSeparator)) {
        bool has_equals = false;
        const std::string_view name = pair_name(piece, &has_equals);
        if (!has_equals) {
            continue;
        }
        const std::string_view pair = text::trim(piece);
        bool replaced = false;
        // The loop does not stop at a match, so every base piece with that name is replaced.
        for (std::string& old : pairs) {
            bool old_has_equals = false;
            if (pair_name(old, &old_has_equals) == name && old_has_equals) {
                old = std::string(pair);
                replaced = true;
            }
        }
        if (!replaced) {
            pairs.emplace_back(pair);
        }
    }
    std::string merged;
    for (const std::string& pair : pairs) {
        // A cookie set to an empty value is gone. Only the value is looked at: a value that
        // merely ends with "=" (base64 padding) is a value like any other.
        const std::size_t eq = pair.find('=');
        // With base "a=1; b=2" and added "b=; c=3", b is replaced by "b=" and then dropped here,
        // giving "a=1; c=3;". Base pieces without "=" are kept as they are.
        if (eq != std::string::npos && eq + 1 == pair.size()) {
            continue;
        }
        merged += pair;
        merged += "; ";
    }
    // Trimming removes the space after the last "; ", which leaves the trailing ";".
    base = std::string(text::trim(merged));
    return base;
}

void StoreCookies(CookieStore& store, std::string_view domain, std::string_view cookies) {
    const std::string scheme =
        text::ascii_lower(domain.substr(0, 8)) == "https://" ? "https://" : "http://";
    const std::string address = scheme + parse_url(domain, HostStart::AfterLeadingScheme).host;
    for (std::string_view piece : text::split(cookies, kPairSeparator)) {
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        std::string_view value = piece.substr(eq + 1);
        // "k=ab==" stores value "ab". Pieces the store rejects are skipped silently.
        value = value.substr(0, value.find('='));
        store.set(address, piece.substr(0, eq), value);
    }
}

}  // namespace tovrel::web
