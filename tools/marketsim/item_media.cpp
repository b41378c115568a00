/*
 * Serves item pages with a subtitle, a thumbnail gallery and colour swatches whose picture
 * addresses point at the host each request named. with_item_media takes a finished UTF-8 page from
 * item_page_utf8, builds the media block from the item's data and splices it in after the body
 * tag, moving the descUrl host as well. serve_media_page then converts the result to GBK.
 * add_item_media_routes registers handlers on the same two item paths as add_item_routes and uses
 * the same page generation and https port that ordinary pages name.
 */
#include "marketsim/item_media.h"

#include <algorithm>
#include <set>

#include "marketsim/colour_catalog.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

// Thumbnail counts: ordinary pages get three gallery pictures and mall pages two, with each k from
// 1 to the count giving a picture named main<k>.jpg.
constexpr int kOrdinaryGallery = 3;
constexpr int kMallGallery = 2;
constexpr std::string_view kBody = "<body>";
constexpr std::string_view kDescUrl = "\"descUrl\":\"//";
// Marks a page that already lists sale-property values; with_item_media then adds no swatches of
// its own.
constexpr std::string_view kSaleValue = "<li data-value=";

// Falls back to the generic colour word followed by the vid when the colour catalog has no entry,
// so every vid still gets a label.
std::string colour_name(std::string_view vid) {
    const SimColour* c = find_colour(vid);
    return c != nullptr ? std::string(c->name) : "颜色" + std::string(vid);
}

// Builds a scheme-relative address on the given host, naming the picture "<item id>-<name>" under
// the good-picture path; the gallery and swatches append their size suffixes to it.
std::string picture(std::string_view host, const SimItem& item, std::string_view name) {
    return "//" + std::string(host) + picture_path(kGoodPicture, item.id + "-" + std::string(name));
}

// The colour values of the item's SKUs, in order of first use.
std::vector<std::string> colour_vids(const SimItem& item) {
    std::vector<std::string> vids;
    std::set<std::string> seen;
    const std::string prefix = std::string(kColourPid) + ":";
    // Each key is split at ';', and every pair that begins with the colour pid and a colon gives
    // its vid, with the set dropping repeats. For example, with that pid as P, the keys "P:5;Q:7",
    // "P:5;Q:8" and "P:6;Q:7" yield ["5", "6"].
    for (const SimSku& sku : item.skus) {
        std::string_view key = sku.key;
        while (!key.empty()) {
            const std::size_t semi = key.find(';');
            const std::string_view pair = key.substr(0, semi);
            if (pair.starts_with(prefix)) {
                std::string vid(pair.substr(prefix.size()));
                if (seen.insert(vid).second)
                    vids.push_back(vid);
            }
            // The last pair has no ';' after it; without this break, remove_prefix would get npos
            // + 1, which wraps to zero, and the loop would never end.
            if (semi == std::string_view::npos)
                break;
            key.remove_prefix(semi + 1);
        }
    }
    return vids;
}

std::string gallery(const SimItem& item, std::string_view host) {
    std::string g = "<ul id=\"J_UlThumb\" class=\"tb-thumb\">";
    const int count = item.mall ? kMallGallery : kOrdinaryGallery;
    for (int k = 1; k <= count; ++k) {
        const std::string address = picture(host, item, "main" + std::to_string(k) + ".jpg");
        // Mall thumbnails use src and a 60x60q90 suffix; ordinary ones sit in a tb-pic div and use
        // data-src with a 50x50 suffix.
        g += item.mall ? "<li><a href=\"#\"><img src=\"" + address + "_60x60q90.jpg\" /></a></li>"
                       : "<li><div class=\"tb-pic tb-s50\"><a href=\"#\"><img data-src=\"" +
                             address + "_50x50.jpg\" /></a></div></li>";
    }
    g += "</ul>\r\n";
    return g;
}

std::string swatches(const SimItem& item, std::string_view host) {
    const std::vector<std::string> vids = colour_vids(item);
    // An item with no colour pairs gets no swatch list at all, not an empty one.
    if (vids.empty())
        return {};
    std::string s = "<ul data-property=\"颜色分类\" class=\"J_TSaleProp tb-img\">\r\n";
    for (const std::string& vid : vids) {
        const std::string name = colour_name(vid);
        // Each swatch carries the full "pid:vid" value and the colour name twice (as title and in
        // the span), with a 30x30 picture named c<vid>.jpg as its background.
        s += "<li data-value=\"" + std::string(kColourPid) + ":" + vid + "\" title=\"" + name +
             "\">\r\n<a href=\"#\" style=\"background:url(" +
             picture(host, item, "c" + vid + ".jpg") + "_30x30.jpg) center no-repeat;\"><span>" +
             name + "</span></a>\r\n</li>\r\n";
    }
    s += "</ul>\r\n";
    return s;
}

constexpr std::string_view kGbkHtml = "text/html; charset=gbk";

void serve_media_page(const SimItem* item, int https_port, PageGeneration generation,
                      const Request& req, Response& res) {
    // A null item gets an empty 404 typed as GBK HTML.
    if (item == nullptr) {
        res.status = 404;
        res.set_text("", std::string(kGbkHtml));
        return;
    }
    // The Host header, including a port when the client sent one, becomes the host of every
    // picture and of the descUrl; without the header the loopback address is used.
    const std::string host = req.header("Host").value_or("127.0.0.1");
    // The media are added to the UTF-8 page before conversion, so the Chinese subtitle and colour
    // names pass through to_gbk with the rest of the page.
    res.set_text(
        to_gbk(with_item_media(item_page_utf8(*item, https_port, generation), *item, host)),
        std::string(kGbkHtml));
}

// The item-data service's body "_id=<id>&m=<md5(id + secret)>", checked against the "99" keys.
const SimItem* item_of_item_get(std::string_view body) {
    // Splits at '&' and the first '='; pairs without '=' are skipped, and a repeated name keeps
    // its last value. Values are percent-decoded without turning '+' into a blank.
    std::string id;
    std::string m;
    while (!body.empty()) {
        const std::string_view pair = body.substr(0, body.find('&'));
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            const std::string value = percent_decode(pair.substr(eq + 1), false);
            if (pair.substr(0, eq) == "_id")
                id = value;
            else if (pair.substr(0, eq) == "m")
                m = value;
        }
        // min() stops the last pair, which has no '&' after it, from removing past the end of the
        // body.
        body.remove_prefix(std::min(body.size(), pair.size() + 1));
    }
    // Any credential whose key ends in "99" can sign. An empty or missing m never matches, because
    // the digest is always 32 hex characters.
    for (const Credential& c : test_credentials()) {
        if (c.app_key.ends_with("99") && md5_lower_hex(id + std::string(c.app_secret)) == m)
            return find_described_item(id);
    }
    return nullptr;
}

}  // namespace

// Mall and ordinary items each have one fixed subtitle, whatever their data.
std::string item_subtitle(const SimItem& item) {
    return item.mall ? "天猫正品保障 七天无理由退换" : "新品上市 满99包邮";
}

std::string with_item_media(std::string page, const SimItem& item, std::string_view host) {
    // Mall pages wrap the subtitle in a tab-padded p; ordinary pages use the tb-subtitle class.
    std::string media = item.mall ? "<p>\t" + item_subtitle(item) + "\t</p>\r\n"
                                  : "<p class=\"tb-subtitle\">" + item_subtitle(item) + "</p>\r\n";
    media += gallery(item, host);
    if (page.find(kSaleValue) == std::string::npos)
        media += swatches(item, host);

    const std::size_t desc = page.find(kDescUrl);
    if (desc != std::string::npos) {
        const std::size_t start = desc + kDescUrl.size();
        const std::size_t end = page.find('/', start);
        if (end != std::string::npos)
            page.replace(start, end - start, host);
    }
    const std::size_t body = page.find(kBody);
    // A page without "<body>" gets the media at its end instead.
    const std::size_t at = body == std::string::npos ? page.size() : body + kBody.size();
    page.insert(at, "\r\n" + media);
    return page;
}

}  // namespace tovrel::marketsim

namespace tovrel::marketsim {

// The https port is read once here and copied into both handlers.
void add_item_media_routes(Server& server, PageGeneration generation) {
    const int https_port = server.https_port();
    server.on_post(
        std::string(kItemGetPath),
        [https_port, generation](const Request& req, Response& res) {
            // The POST source answers 403 when no "99" signature matches or the signed id is not a
            // described item, before any page is built.
            const SimItem* item = item_of_item_get(req.body);
            if (item == nullptr) {
                res.status = 403;
                res.set_text("", std::string(kGbkHtml));
                return;
            }
            serve_media_page(item, https_port, generation, req, res);
        },
        PathMatch::Exact, Schemes::Http);
    server.on_get(
        std::string(kItemBasePathOnly),
        [https_port, generation](const Request& req, Response& res) {
            // The GET source takes the id from its query parameter without any signature; a
            // missing id looks up the empty string through find_described_item.
            serve_media_page(find_described_item(req.param("id").value_or("")), https_port,
                             generation, req, res);
        },
        PathMatch::Exact, Schemes::Http);
}

}  // namespace tovrel::marketsim
