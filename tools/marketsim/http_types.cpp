/*
 * Text helpers and the Request/Response accessors built on them: ASCII-only case-insensitive
 * matching for header names, and percent decoding for query text. Request::param re-parses the
 * whole query through params() on every call.
 */
#include "marketsim/http_types.h"

namespace tovrel::marketsim {

namespace {

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    }
    return true;
}

std::string percent_decode(std::string_view text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two characters after '%'. For example, "a%41" becomes "aA", while a
        // trailing "%4" or a "%zz" is copied unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hex_value(text[i + 1]);
            const int lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // Only a literal '+' becomes a blank; a decoded "%2B" stays '+', because it was pushed
        // above.
        out.push_back(plus_is_space && c == '+' ? ' ' : c);
    }
    return out;
}

std::optional<std::string> Request::header(std::string_view name) const {
    for (const Header& h : headers) {
        if (equals_ignoring_case(h.name, name))
            return h.value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Request::params() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    // The `<=` also visits the empty piece after a trailing '&'. Empty pieces are skipped, so
    // "a=1&&b" yields two pairs, and "b" gets an empty value.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string_view piece(query.data() + start, end - start);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            const std::string_view name = piece.substr(0, eq);
            const std::string_view value =
                eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
            // Splitting happens before decoding, so an encoded "%26" or "%3D" inside a name or
            // value splits nothing.
            out.emplace_back(percent_decode(name, true), percent_decode(value, true));
        }
        start = end + 1;
    }
    return out;
}

std::optional<std::string> Request::param(std::string_view name) const {
    // Names are compared after decoding and case-sensitively; the first match wins.
    for (auto& [n, v] : params()) {
        if (n == name)
            return v;
    }
    return std::nullopt;
}

void Response::add_header(std::string name, std::string value) {
    headers.push_back({std::move(name), std::move(value)});
}

void Response::set_text(std::string text, std::string content_type) {
    body = std::move(text);
    // Only the first Content-Type line is changed; when there is none, one is appended at the end.
    for (Header& h : headers) {
        if (equals_ignoring_case(h.name, "Content-Type")) {
            h.value = std::move(content_type);
            return;
        }
    }
    add_header("Content-Type", std::move(content_type));
}

}  // namespace tovrel::marketsim
