/*
 * Starts the marketplace simulator, writes an endpoints file pointing at it into a temporary home
 * and loads it back, then offers contexts and base URLs for requests. Free helpers pick apart
 * /echo answers line by line.
 */
#include "support/web_sim.h"

#include <optional>

namespace tovrel::test {

WebSim::WebSim() {
    // On any failure the constructor returns early and started() stays false; tests check it
    // before use.
    if (!server.start() || !server.write_endpoints(home.path()))
        return;
    web::EndpointsLoad load = web::load_endpoints(home.path());
    endpoints = std::move(load.endpoints);
    m_started = load.message.empty() && !endpoints.CaBundle.empty();
}

// Stops the server in the body, before members such as the home folder are destroyed.
WebSim::~WebSim() {
    server.stop();
}

web::WebContext WebSim::context(bool with_cancel) {
    return web::WebContext{cookies, endpoints, with_cancel ? &cancel : nullptr};
}

std::string WebSim::http(std::string_view path) const {
    return server.http_base_url() + std::string(path);
}

std::string WebSim::https(std::string_view path) const {
    return server.https_base_url() + std::string(path);
}

// For "method GET\nheader Host: a\nbody header X" the result is {"Host: a"}, because scanning
// stops at the first body line.
std::vector<std::string> echo_headers(std::string_view echo) {
    std::vector<std::string> out;
    constexpr std::string_view kPrefix = "header ";
    std::size_t start = 0;
    while (start < echo.size()) {
        std::size_t end = echo.find('\n', start);
        if (end == std::string_view::npos)
            end = echo.size();
        const std::string_view line = echo.substr(start, end - start);
        if (line.starts_with("body "))
            break;
        if (line.starts_with(kPrefix))
            out.emplace_back(line.substr(kPrefix.size()));
        start = end + 1;
    }
    return out;
}

std::optional<std::string> echo_header(std::string_view echo, std::string_view name) {
    const std::string prefix = std::string(name) + ": ";
    for (const std::string& line : echo_headers(echo)) {
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return std::nullopt;
}

std::string echo_method(std::string_view echo) {
    constexpr std::string_view kPrefix = "method ";
    if (!echo.starts_with(kPrefix))
        return {};
    const std::string_view rest = echo.substr(kPrefix.size());
    return std::string(rest.substr(0, rest.find('\n')));
}

}  // namespace tovrel::test
