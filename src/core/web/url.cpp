#include "core/web/url.h"

#include <charconv>

#include "core/text/markers.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

// Where the host starts under the rule, and whether the scheme found there is https.
std::size_t host_start(std::string_view address, HostStart rule, bool& https) {
    https = false;
    switch (rule) {
        case HostStart::AfterLeadingScheme:
            if (address.starts_with(kHttp))
                return kHttp.size();
            if (address.starts_with(kHttps)) {
                https = true;
                return kHttps.size();
            }
            return 0;
        case HostStart::AfterFirstHttp:
            if (const std::size_t at = address.find(kHttp); at != std::string_view::npos)
                return at + kHttp.size();
            return 0;
        case HostStart::AfterFirstScheme:
            if (const std::size_t at = address.find(kHttp); at != std::string_view::npos)
                return at + kHttp.size();
            if (const std::size_t at = address.find(kHttps); at != std::string_view::npos) {
                https = true;
                return at + kHttps.size();
            }
            return 0;
    }
    return 0;
}

// Leading digits after the ":" of an authority; a port that does not fit in an int gives 0
// like an unreadable one.
int written_port(std::string_view digits) {
    int port = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    (void)ptr;
    return ec == std::errc() && port >= 0 ? port : 0;
}

bool is_ipv4_literal(std::string_view host) {
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

Url parse_url(std::string_view address, HostStart rule) {
    Url url;
    const std::size_t start = host_start(address, rule, url.https);
    const std::size_t slash = address.find('/', start);
    const std::string_view authority = address.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    url.authority = text::ascii_lower(authority);
    const std::size_t colon = authority.find(':');
    url.host = url.authority.substr(0, colon);
    if (colon == std::string_view::npos) {
        url.port = url.https ? 443 : 80;
    } else {
        url.port = written_port(authority.substr(colon + 1));
    }
    url.path = slash == std::string_view::npos ? "/" : std::string(address.substr(slash));
    return url;
}

std::string registrable_domain(std::string_view host) {
    // An address literal has no registrable domain: its last two numbers name nothing, and
    // cookies kept under them would never be sent back.
    if (is_ipv4_literal(host)) {
        return std::string(host);
    }
    const std::size_t last_dot = host.rfind('.');
    if (last_dot == std::string_view::npos || last_dot == 0) {
        return std::string(host);
    }
    const std::size_t previous_dot = host.rfind('.', last_dot - 1);
    return std::string(previous_dot == std::string_view::npos ? host
                                                              : host.substr(previous_dot + 1));
}

std::string UrlDomain(std::string_view address) {
    return registrable_domain(parse_url(address, HostStart::AfterFirstScheme).host);
}

}  // namespace tovrel::web
