/*
 * Serves a login page over https that sets the login cookie when the visitor lacks it. Other
 * routes call carries_login_cookie to check whether a request has logged in.
 */
#include "marketsim/login_routes.h"

#include <string>

#include "marketsim/endpoints_file.h"
#include "marketsim/server.h"
#include "marketsim/shop_catalog.h"

namespace tovrel::marketsim {
namespace {

constexpr int kCookieDays = 30;

// The host the request named, without its port.
std::string request_host(const Request& r) {
    // A missing Host header gives an empty host. The host is cut at its last colon to drop the
    // port.
    std::string host = r.header("Host").value_or("");
    if (const std::size_t colon = host.rfind(':'); colon != std::string::npos)
        host.resize(colon);
    return host;
}

void answer_login(const Request& r, Response& res) {
    if (!carries_login_cookie(r)) {
        std::string cookie = std::string(kLoginCookieName) + "=" + std::string(kLoginCookieValue) +
                             "; Path=/; Max-Age=" + std::to_string(kCookieDays * 24 * 3600);
        if (request_host(r).ends_with(kShopDomain))
            cookie += "; Domain=" + std::string(kShopDomain.substr(1));
        res.add_header("Set-Cookie", cookie);
    }
    res.set_text(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>模拟市场 - 登录</title>"
        "</head><body><h1>模拟市场</h1><p id=\"state\">已登录：" +
            std::string(kLoginCookieValue) + "</p></body></html>\n",
        "text/html; charset=utf-8");
}

}  // namespace

bool carries_login_cookie(const Request& r) {
    const std::string wanted = std::string(kLoginCookieName) + "=";
    std::string_view rest = r.cookie;
    // Splits the Cookie header at semicolons and trims leading spaces. A pair counts as soon as
    // its name matches, whatever its value, so "a=1; tracknick=x" matches on the second pair.
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view pair = rest.substr(0, end);
        while (pair.starts_with(' '))
            pair.remove_prefix(1);
        if (pair.starts_with(wanted))
            return true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

void add_login_routes(Server& server) {
    server.on_get(std::string(kLoginPath), answer_login, PathMatch::Exact, Schemes::Https);
}

}  // namespace tovrel::marketsim
