/*
 * Serves the short-link service. Every path under kShortLinkPrefix goes to answer_short_link,
 * which looks up the exact path in kSimShortLinks. A target starting with "/" becomes an absolute
 * address on the scheme and Host of the request itself. The link then answers with a 302 or with a
 * script page that names the target. Unknown paths get the same page with an empty script.
 */
#include "marketsim/short_link_routes.h"

#include <string>

#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

// The service's page is UTF-8 and names the shared address in a script, as the real one does;
// a browser follows it, a program has to read it out.
std::string share_page(std::string_view target) {
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1.0,"
        "maximum-scale=1.0,user-scalable=no\">\n<title>手机淘宝</title>\n</head>\n<body>\n"
        "<div class=\"loading\">正在打开…</div>\n<script>\n";
    // An empty target leaves the script empty, and unknown links are served that way.
    if (!target.empty()) {
        out += "  var url = '" + std::string(target) + "';\n";
        out += "  setTimeout(function () { location.replace(url); }, 50);\n";
    }
    out += "</script>\n</body>\n</html>\n";
    return out;
}

void answer_short_link(const Request& r, Response& res) {
    for (const SimShortLink& link : kSimShortLinks) {
        if (r.path != link.path)
            continue;
        std::string target(link.target);
        if (target.starts_with('/')) {
            const char* scheme = r.scheme == Scheme::Https ? "https://" : "http://";
            target = scheme + r.header("Host").value_or("127.0.0.1") + target;
        }
        if (link.answer == ShortLinkAnswer::Redirect) {
            res.status = 302;
            res.add_header("Location", target);
            res.set_text("", "text/html; charset=utf-8");
            return;
        }
        res.set_text(share_page(target), "text/html; charset=utf-8");
        return;
    }
    res.set_text(share_page(""), "text/html; charset=utf-8");
}

}  // namespace

void add_short_link_routes(Server& server) {
    server.on_get(std::string(kShortLinkPrefix), answer_short_link, PathMatch::Prefix);
}

}  // namespace tovrel::marketsim
