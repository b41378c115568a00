/*
 * Reads, shows and hides proxy addresses. parse_proxy checks blanks, then scheme, path,
 * credentials, port and host, in that order. The first check that fails ends it, with its reason
 * written when asked for. url() is what the transfer connects to, shown() is what may be
 * displayed, and mask_proxy_password hides passwords inside free text.
 */
#include "core/web/proxy_address.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/platform/curl_transfer.h"
#include "core/text/markers.h"

namespace tovrel::web {
namespace {

constexpr std::array<std::string_view, 6> kSchemes = {"http",    "https",  "socks4",
                                                      "socks4a", "socks5", "socks5h"};
constexpr std::string_view kMask = "***";

// Writes the reason only when a destination is given; the callers then return nullopt themselves.
bool fail(std::string* why, std::string reason) {
    if (why != nullptr)
        *why = std::move(reason);
    return false;
}

// A bracketed host needs at least one hex digit, colon or dot inside: "[::1]" passes, "[]" fails.
// Any other host may hold ASCII letters, digits, "-", "." and "_", and any byte from 0x80 up, so
// names outside ASCII pass.
bool valid_host(std::string_view host) {
    if (host.empty())
        return false;
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") ==
                   std::string_view::npos;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    });
}

}  // namespace

std::string ProxyAddress::url() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::string ProxyAddress::shown() const {
    std::string credentials;
    if (!user.empty() || !password.empty()) {
        credentials = user + (password.empty() ? "" : ":" + std::string(kMask)) + "@";
    }
    return scheme + "://" + credentials + host + ":" + std::to_string(port);
}

std::optional<ProxyAddress> parse_proxy(std::string_view text, std::string* why) {
    text = text::trim_spaces(text);
    ProxyAddress out;
    if (text.empty()) {
        fail(why, "no proxy address");
        return std::nullopt;
    }
    // Blanks are refused anywhere, since the text was trimmed just before.
    if (platform::has_control_characters(text) ||
        text.find_first_of(" \t") != std::string_view::npos) {
        fail(why, "a proxy address holds no blank or control character");
        return std::nullopt;
    }
    const std::size_t separator = text.find("://");
    if (separator == std::string_view::npos) {
        fail(why, "a proxy address starts with its scheme, e.g. http:// or socks5://");
        return std::nullopt;
    }
    out.scheme = text::ascii_lower(text.substr(0, separator));
    if (std::find(kSchemes.begin(), kSchemes.end(), out.scheme) == kSchemes.end()) {
        fail(why, "the proxy scheme is one of http, https, socks4, socks4a, socks5, socks5h");
        return std::nullopt;
    }
    std::string_view rest = text.substr(separator + 3);
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    if (rest.find_first_of("/?#") != std::string_view::npos) {
        fail(why, "a proxy address has no path");
        return std::nullopt;
    }
    // The last "@" ends the credentials: a password may hold one of its own.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = rest.substr(0, at);
        // The first colon splits the credentials, so the user never holds a colon and the password
        // may. Without a colon, all of it is the user.
        const std::size_t colon = credentials.find(':');
        out.user = std::string(credentials.substr(0, colon));
        if (colon != std::string_view::npos)
            out.password = std::string(credentials.substr(colon + 1));
        rest.remove_prefix(at + 1);
    }
    // The last colon is taken so that colons inside brackets are skipped. "[::1]:3128" splits
    // before 3128. "[::1]" alone fails, because the text after its last colon holds "]".
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || rest.substr(colon).find(']') != std::string_view::npos) {
        fail(why, "a proxy address ends with its port, e.g. :8080");
        return std::nullopt;
    }
    const std::string_view port = rest.substr(colon + 1);
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), out.port);
    // The digits must fill the whole port: "80x", "" and "0" all fail.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || out.port < 1 ||
        out.port > 65535) {
        fail(why, "the proxy port is a number from 1 to 65535");
        return std::nullopt;
    }
    out.host = std::string(rest.substr(0, colon));
    if (!valid_host(out.host)) {
        fail(why, "the proxy host is a name or an address");
        return std::nullopt;
    }
    return out;
}

std::string mask_proxy_password(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t separator = text.find("://", from);
        if (separator == std::string_view::npos)
            break;
        const std::size_t start = separator + 3;
        std::size_t end = text.find_first_of(" \t\r\n\"'<>", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view authority =
            text.substr(start, std::min(end, text.find_first_of("/?#", start)) - start);
        const std::size_t at = authority.rfind('@');
        const std::size_t colon =
            authority.substr(0, at == std::string_view::npos ? 0 : at).find(':');
        out.append(text.substr(from, start - from));
        if (at != std::string_view::npos && colon != std::string_view::npos) {
            out.append(authority.substr(0, colon + 1));
            out.append(kMask);
            // The text from the "@" to the end of the address is kept as written: host, port and
            // path.
            out.append(text.substr(start + at, end - (start + at)));
        } else {
            out.append(text.substr(start, end - start));
        }
        // The scan resumes after this address, so several in one text are each masked.
        from = end;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace tovrel::web
