#include "core/web/url.h"

#include <charconv>

#include "core/text/literal_replace.h"
#include "core/text/markers.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

std::string_view before_first(std::string_view text, char c) {
    return text.substr(0, text.find(c));
}

// Host text from start up to the next "/", port cut unless asked to keep it, lower-cased.
std::string host_from(std::string_view address, std::size_t start, bool keep_port) {
    std::string_view host = before_first(address.substr(start), '/');
    if (!keep_port) {
        host = before_first(host, ':');
    }
    return text::ascii_lower(host);
}

// The number after the first ":" of text; 80 when there is no ":". Leading digits only; a port
// that does not fit in an int gives 0 like an unreadable one.
int port_after_colon(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return 80;
    }
    const std::string_view digits = text.substr(colon + 1);
    int port = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    (void)ptr;
    return ec == std::errc() && port >= 0 ? port : 0;
}

// Where the host part starts: after a leading "http://" or "https://" (any case), else 0. The
// host is searched from there so that a host such as "t" or "s" is not found inside the scheme.
std::size_t after_leading_scheme(std::string_view address) {
    for (std::string_view scheme : {kHttps, kHttp}) {
        if (text::find_ignore_case(address.substr(0, scheme.size()), scheme) == 0) {
            return scheme.size();
        }
    }
    return 0;
}

std::string path_after_host(std::string_view address, std::string_view host) {
    const std::size_t start = after_leading_scheme(address);
    std::size_t at = text::find_ignore_case(address, host, start);
    if (at == std::string_view::npos) {
        at = start;
    }
    const std::size_t slash = address.find('/', at);
    if (slash == std::string_view::npos) {
        return "/";
    }
    return std::string(address.substr(slash));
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

std::string UrlHostA(std::string_view address) {
    const std::string stripped =
        text::replace_every(text::replace_every(address, kHttps, ""), kHttp, "");
    return host_from(stripped, 0, false);
}

std::string UrlHostB(std::string_view address, bool keep_port) {
    const std::size_t at = address.find(kHttp);
    return host_from(address, at == std::string_view::npos ? 0 : at + kHttp.size(), keep_port);
}

std::string UrlHostC(std::string_view address, bool keep_port, bool domain) {
    std::size_t start = 0;
    if (const std::size_t at = address.find(kHttp); at != std::string_view::npos) {
        start = at + kHttp.size();
    } else if (const std::size_t ats = address.find(kHttps); ats != std::string_view::npos) {
        start = ats + kHttps.size();
    }
    std::string host = host_from(address, start, keep_port);
    // An address literal has no registrable domain: its last two numbers name nothing, and
    // cookies kept under them would never be sent back.
    if (!domain || is_ipv4_literal(host)) {
        return host;
    }
    const std::size_t last_dot = host.rfind('.');
    if (last_dot == std::string::npos || last_dot == 0) {
        return host;
    }
    const std::size_t previous_dot = host.rfind('.', last_dot - 1);
    return previous_dot == std::string::npos ? host : host.substr(previous_dot + 1);
}

std::string UrlDomain(std::string_view address) {
    return UrlHostC(address, false, true);
}

std::string UrlPathA(std::string_view address) {
    return path_after_host(address, UrlHostA(address));
}

std::string UrlPathB(std::string_view address) {
    return path_after_host(address, UrlHostB(address));
}

int UrlPortA(std::string_view address) {
    std::string_view part;
    if (text::find_ignore_case(address.substr(0, kHttp.size()), kHttp) == 0) {
        part = before_first(address.substr(kHttp.size()), '/');
    } else {
        part = before_first(address, '/');
    }
    return port_after_colon(part);
}

int UrlPortB(std::string_view address) {
    return port_after_colon(UrlHostB(address, true));
}

}  // namespace tovrel::web
