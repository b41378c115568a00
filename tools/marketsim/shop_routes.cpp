/*
 * Connects the simulated shops, the item pages and the short links to the server. Each shop label
 * gets an https prefix route on "/<label>.shop.localhost:", because request paths here begin with
 * the host and port. Its handler turns the page name and query into a ListingRequest, asks the
 * catalog for the page and serves it as GBK. One handler answers both single-item paths. It serves
 * UTF-8 pages for ids in the modern catalog and GBK pages for all others. shop_host and
 * shop_home_address build addresses that the listing routes match.
 */
#include "marketsim/shop_routes.h"

#include <charconv>

#include "marketsim/modern_catalog.h"
#include "marketsim/modern_pages.h"
#include "marketsim/server.h"
#include "marketsim/shop_catalog.h"
#include "marketsim/shop_pages.h"
#include "marketsim/short_link_routes.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kGbkHtml = "text/html; charset=GBK";

// Returns fallback when the parameter is missing, not a number, or followed by other characters.
// "3x" gives fallback, while "-2" parses as -2.
int int_param(const Request& r, std::string_view name, int fallback) {
    const auto text = r.param(name);
    if (!text)
        return fallback;
    int value = fallback;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return ec == std::errc() && end == text->data() + text->size() ? value : fallback;
}

// The digits after "category-" or "categoryp-" in a page name such as "category-404.htm".
std::string category_in_path(std::string_view page_name) {
    // Returns the leading digits after the prefix: "category-404.htm" gives "404". A page name
    // that matches a prefix but has no digits, such as "category-.htm", gives "", which the
    // listing handler rejects with 404.
    for (std::string_view prefix : {"categoryp-", "category-"}) {
        if (!page_name.starts_with(prefix))
            continue;
        std::string digits;
        for (char c : page_name.substr(prefix.size())) {
            if (c < '0' || c > '9')
                break;
            digits += c;
        }
        return digits;
    }
    return {};
}

// /<label>.shop.localhost:<port>/<page name>?…
void answer_listing(std::string_view label, const Request& r, Response& res) {
    const std::string_view path = r.path;
    // For "/demo.shop.localhost:8443/search.htm" the search starts after the leading slash and
    // finds the one after the port, so page_name is "search.htm". A path with no second slash
    // gives an empty name and a 404.
    const std::size_t slash = path.find('/', 1);
    const std::string_view page_name =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (page_name != "search.htm" && category_in_path(page_name).empty()) {
        res.status = 404;
        res.set_text("no such shop page\n");
        return;
    }
    ListingRequest request;
    // scid wins over catId, and the digits in the path are used only when both are missing or
    // empty. So "category-404.htm?scid=101" asks for category 101.
    request.category = r.param("scid").value_or(r.param("catId").value_or(""));
    if (request.category.empty())
        request.category = category_in_path(page_name);
    request.page = int_param(r, "pageNum", 1);
    const auto page = shop_listing_page(label, request);
    // When the catalog returns nothing, the reply is an empty body that still carries the GBK
    // content type.
    res.set_text(page ? utf8_to_gbk_bytes(listing_page_html(*page)) : std::string(),
                 std::string(kGbkHtml));
}

// Today's ids open today's page (UTF-8, its data in one object); every other id the test page.
void answer_single_item(const Server& server, const Request& r, Response& res) {
    // Ids in the modern catalog get their UTF-8 page, which is given the plain-http port address.
    const std::string id = r.param("id").value_or("530000000001");
    if (const ModernSimItem* item = find_modern_item(id)) {
        res.set_text(modern_item_page(*item, "127.0.0.1:" + std::to_string(server.http_port())),
                     "text/html; charset=utf-8");
        return;
    }
    // form and title are cast without a range check, so out-of-range values produce no itemId line
    // and no title element.
    const int form = int_param(r, "form", 1);
    const int title = int_param(r, "title", 1);
    const std::string html =
        single_item_html(id, static_cast<ItemIdForm>(form), title, "单品测试宝贝 " + id);
    res.set_text(utf8_to_gbk_bytes(html), std::string(kGbkHtml));
}

}  // namespace

void add_shop_routes(Server& server) {
    for (std::string_view label : shop_labels()) {
        // Ends in ":" so the route matches whatever port the request path carries. label is copied
        // into the handler, so it does not depend on the lifetime of the vector shop_labels()
        // returned.
        const std::string prefix = "/" + std::string(label) + std::string(kShopDomain) + ":";
        server.on_get(
            prefix,
            [label = std::string(label)](const Request& r, Response& res) {
                answer_listing(label, r, res);
            },
            PathMatch::Prefix, Schemes::Https);
    }
    // Captures server by reference and reads http_port when each request arrives, so the server
    // must outlive these routes.
    const auto single_item = [&server](const Request& r, Response& res) {
        answer_single_item(server, r, res);
    };
    server.on_get(std::string(kSingleItemPath), single_item);
    // The list's own address of an item ("http://" + item host + "/item.htm?id=" + id) opens
    // the same page, so an item added by its id, a mobile page or a short link can be read.
    server.on_get(std::string(kItemPagePath), single_item);
    add_short_link_routes(server);
}

// Uses the https port, because the listing routes are registered for https only.
std::string shop_host(const Server& server, std::string_view label) {
    return std::string(label) + std::string(kShopDomain) + ":" +
           std::to_string(server.https_port());
}

std::string shop_home_address(const Server& server, std::string_view label) {
    return "https://" + shop_host(server, label) + "/";
}

}  // namespace tovrel::marketsim
