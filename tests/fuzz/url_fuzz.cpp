// The address helpers over any text: hosts are lower case and hold no path, paths start with a
// slash, ports are never negative; an address put together from a host, a port and a path
// splits back into them in every one of the three ways.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/web/url.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

bool has_upper(std::string_view text) {
    return text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
}

void check_any(std::string_view address) {
    for (const bool keep_port : {false, true}) {
        const std::string b = web::UrlHostB(address, keep_port);
        const std::string c = web::UrlHostC(address, keep_port, false);
        const std::string domain = web::UrlHostC(address, keep_port, true);
        for (const std::string* host : {&b, &c, &domain}) {
            check(!has_upper(*host) && host->find('/') == std::string::npos,
                  "a host is lower case and holds no slash");
            check(keep_port || host->find(':') == std::string::npos, "a cut port is gone");
        }
        check(c.ends_with(domain), "a domain is the end of its host");
    }
    const std::string a = web::UrlHostA(address);
    check(!has_upper(a) && a.find_first_of("/:") == std::string::npos,
          "host A is lower case without path or port");
    check(web::UrlDomain(address) == web::UrlHostC(address, false, true),
          "UrlDomain is host C cut to the domain");
    for (const std::string& path : {web::UrlPathA(address), web::UrlPathB(address)}) {
        check(path == "/" || (path.starts_with('/') && address.ends_with(path)),
              "a path is the end of the address from a slash on");
    }
    check(web::UrlPortA(address) >= 0 && web::UrlPortB(address) >= 0, "a port is not negative");
}

void check_built(std::string_view host_bytes, std::string_view port_bytes, std::string_view rest) {
    static constexpr std::string_view kHostCharacters = "abcdefghijklmnopqrstuvwxyz0123456789.-";
    std::string host;
    for (const char c : host_bytes.substr(0, 64)) {
        host += kHostCharacters[static_cast<unsigned char>(c) % kHostCharacters.size()];
    }
    if (host.empty()) {
        return;
    }
    int port = 80;
    if (port_bytes.size() >= 2) {
        port = 1 + (static_cast<unsigned char>(port_bytes[0]) << 8 |
                    static_cast<unsigned char>(port_bytes[1])) %
                       65535;
    }
    const std::string path = "/" + std::string(rest);
    const std::string address = "http://" + host + ":" + std::to_string(port) + path;
    check(web::UrlHostA(address) == host, "host A of a built address");
    check(web::UrlHostB(address) == host, "host B of a built address");
    check(web::UrlHostC(address) == host, "host C of a built address");
    check(web::UrlPortA(address) == port && web::UrlPortB(address) == port,
          "port of a built address");
    check(web::UrlPathA(address) == path && web::UrlPathB(address) == path,
          "path of a built address");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto part = fuzz::parts(data, size, 3);
    check_any(std::string_view(reinterpret_cast<const char*>(data), size));
    check_built(part[0], part[1], part[2]);
    return 0;
}
