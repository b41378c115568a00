#pragma once

#include <string>
#include <string_view>

// Reading an address into scheme, host, port and path. One reading serves every request; the
// rule names where the host begins, because addresses typed by users and taken from pages do
// not always start with their scheme, and each kind of request has its own expectation there.
// Scheme prefixes are matched case-sensitively ("http://", "https://"); hosts come back in lower
// case.

namespace tovrel::web {

/// Where the host of an address begins.
enum class HostStart {
    AfterLeadingScheme,  ///< after a leading "http://" or "https://", else at the start
    AfterFirstHttp,      ///< after the first "http://" anywhere, else at the start; https is
                         ///< not a scheme under this rule
    AfterFirstScheme,    ///< after the first "http://", else the first "https://", else the start
};

/// An address taken apart.
struct Url {
    bool https = false;     ///< the scheme that the rule found was "https://"
    std::string authority;  ///< host[:port] up to the next "/", lower-cased
    std::string host;       ///< the authority up to its first ":"
    /// The number after the authority's ":" (leading digits, and only when they fit an int);
    /// 0 when unreadable; 443 or 80 by the scheme when none is written.
    int port = 0;
    std::string path;  ///< from the first "/" after the host on, query included; "/" when none
};

/// Reads an address under the rule; never fails (an empty host is the caller's to refuse).
Url parse_url(std::string_view address, HostStart rule);

/// The registrable domain of a host: its last two dot-separated labels; a host of fewer labels
/// and an IPv4 literal stay whole.
std::string registrable_domain(std::string_view host);

/// The registrable domain of an address's host, read after its first scheme.
std::string UrlDomain(std::string_view address);

}  // namespace tovrel::web
