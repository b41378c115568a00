// The address reading over any text: hosts are lower case and hold no path or port, paths start
// with a slash, ports are never negative; an address put together from a host, a port and a
// path reads back into them under every rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/web/url.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

// Only ASCII capitals count; bytes of 0x80 and up are never taken for upper case.
bool has_upper(std::string_view text) {
    return text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
}

// Every check on any address and on any built address runs once under each of these three rules.
constexpr web::HostStart kRules[] = {web::HostStart::AfterLeadingScheme,
                                     web::HostStart::AfterFirstHttp,
                                     web::HostStart::AfterFirstScheme};

void check_any(std::string_view address) {
    for (const web::HostStart rule : kRules) {
        const web::Url url = web::parse_url(address, rule);
        check(!has_upper(url.authority) && url.authority.find('/') == std::string::npos,
              "an authority is lower case and holds no slash");
        check(url.host.find_first_of("/:") == std::string::npos &&
                  url.authority.starts_with(url.host),
              "a host is the authority without its port");
        // The path is either "/" or a part of the address that ends it and starts with a slash.
        check(url.path == "/" || (url.path.starts_with('/') && address.ends_with(url.path)),
              "a path is the end of the address from a slash on");
        check(url.port >= 0, "a port is not negative");
        const std::string domain = web::registrable_domain(url.host);
        check(url.host.ends_with(domain), "a domain is the end of its host");
    }
    // UrlDomain is checked against the parse that uses the AfterFirstScheme rule.
    check(
        web::UrlDomain(address) ==
            web::registrable_domain(web::parse_url(address, web::HostStart::AfterFirstScheme).host),
        "UrlDomain is the domain of the host after the first scheme");
}

void check_built(std::string_view host_bytes, std::string_view port_bytes, std::string_view rest) {
    static constexpr std::string_view kHostCharacters = "abcdefghijklmnopqrstuvwxyz0123456789.-";
    std::string host;
    for (const char c : host_bytes.substr(0, 64)) {
        // Each of up to 64 bytes is turned into one of 38 host characters by taking the byte
        // modulo 38. For example, 0 and 38 both give 'a', 36 gives '.' and 37 gives '-'. The host
        // can therefore start with a dot or a dash.
        host += kHostCharacters[static_cast<unsigned char>(c) % kHostCharacters.size()];
    }
    if (host.empty()) {
        return;
    }
    // With at least two bytes, the port is 1 plus their big-endian value modulo 65535, which
    // always lands from 1 to 65535. For example, 0xFF 0xFF gives 65535 % 65535 = 0, so the port is
    // 1.
    int port = 80;
    if (port_bytes.size() >= 2) {
        port = 1 + (static_cast<unsigned char>(port_bytes[0]) << 8 |
                    static_cast<unsigned char>(port_bytes[1])) %
                       65535;
    }
    // The rest goes after the slash byte for byte, with nothing escaped, so the path can hold any
    // bytes, slashes and colons included.
    const std::string path = "/" + std::string(rest);
    const std::string address = "http://" + host + ":" + std::to_string(port) + path;
    for (const web::HostStart rule : kRules) {
        const web::Url url = web::parse_url(address, rule);
        check(url.host == host, "host of a built address");
        check(url.port == port, "port of a built address");
        check(url.path == path, "path of a built address");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto part = fuzz::parts(data, size, 3);
    // The whole input, uncut, is the free address; the parts go only into the built one.
    check_any(std::string_view(reinterpret_cast<const char*>(data), size));
    check_built(part[0], part[1], part[2]);
    return 0;
}
