/*
 * Builds an item's description texts and serves them on three GET routes of the plain http
 * listener. Each handler looks its item up through find_described_item, which tries the catalogue
 * first and then the demo shop. It builds the answer in UTF-8 with picture addresses on the
 * request's Host, then converts it with to_gbk before setting the content type. A missing item
 * gets a JSON failure on the two query routes. The mall route answers a GBK 404 page both for a
 * missing item and for an item that is not a mall item.
 */
#include "marketsim/description_routes.h"

#include "marketsim/demo_items.h"
#include "marketsim/item_pages.h"
#include "marketsim/json_text.h"
#include "marketsim/picture_routes.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

// The description services answer in GBK like the marketplace's pages. The wireless one names
// no charset at all, so a reader has to know.
constexpr std::string_view kUtf8Json = "application/json; charset=utf-8";
// The wireless route sends this type even though its body has been converted to GBK.
constexpr std::string_view kPlainJson = "application/json";
constexpr std::string_view kGbkScript = "application/javascript; charset=gbk";

std::string picture(std::string_view scheme, std::string_view host, const SimItem& item,
                    std::string_view name) {
    return std::string(scheme) + std::string(host) +
           picture_path(kGoodPicture, item.id + "-" + std::string(name));
}

// The Host header is used verbatim, so pictures and links point back at whatever host and port the
// client used. Without the header the address is the loopback address with no port.
std::string host_of(const Request& req) {
    return req.header("Host").value_or("127.0.0.1");
}

// A request without "id" looks up the empty id.
const SimItem* item_of(const Request& req) {
    return find_described_item(req.param("id").value_or(""));
}

// The mobile and wireless routes share this failure. It leaves the status untouched and is not
// converted to GBK, unlike their success answers.
void no_item(Response& res) {
    res.set_text(
        "{\"api\":\"wdesc\",\"v\":\"5.0\",\"ret\":[\"ERRCODE_QUERY_DETAIL_FAIL::宝贝不存在\"],"
        "\"data\":{}}",
        std::string(kUtf8Json));
}

}  // namespace

// The two images use different address forms, one protocol-relative and one https. Each block ends
// in CRLF.
std::string description_html(const SimItem& item, std::string_view host) {
    std::string html = "<p><img align=\"absmiddle\" src=\"" + picture("//", host, item, "d1.jpg") +
                       "\"><img src=\"" + picture("https://", host, item, "d2.png_.webp") +
                       "\" style=\"max-width:750.0px\"></p>\r\n";
    html += "<table width=\"750\" background=\"" + picture("//", host, item, "bg.gif") +
            "\"><tr><td><a href=\"http://" + std::string(host) + "/item.htm?id=" + item.id +
            "\" target=\"_blank\">搭配推荐</a></td></tr></table>\r\n";
    html += "<p style=\"font-size:14px\">商品详情 " + item.id + "</p>";
    return html;
}

// Three pages in a fixed order: an image, a text and an image, each wrapped in its own tag.
std::vector<std::string> wireless_pages(const SimItem& item, std::string_view host) {
    return {"<img size=750x500>" + picture("//", host, item, "w1.jpg") + "</img>",
            "<txt>手机端详情 " + item.id + "</txt>",
            "<img size=750x600>" + picture("//", host, item, "w2.png") + "</img>"};
}

// The description HTML goes between single quotes as it is, with no escaping.
std::string mobile_description_answer(const SimItem& item, std::string_view host) {
    return "var desc = {\r\n  itemId : '" + item.id + "',\r\n  tfsContent : '" +
           description_html(item, host) + "',\r\n  ret : 'SUCCESS'\r\n};";
}

// Each page is JSON-escaped and quoted. Commas go only between pages, so a single page would carry
// no comma.
std::string wireless_description_answer(const SimItem& item, std::string_view host) {
    std::string pages;
    for (const std::string& page : wireless_pages(item, host)) {
        if (!pages.empty())
            pages += ',';
        pages += "\"" + json_escaped(page) + "\"";
    }
    return "{\"api\":\"wdesc\",\"v\":\"5.0\",\"ret\":[\"SUCCESS::调用成功\"],\"data\":{"
           "\"wdescContent\":{\"pages\":[" +
           pages + "]}}}";
}

std::string mall_description_script(const SimItem& item, std::string_view host) {
    return "var desc='<p><img src=\"" + picture("//", host, item, "m1.jpg") + "\" /><img src=\"" +
           picture("//", host, item, "m2.gif") + "\" /></p>\r\n<p>天猫商品详情 " + item.id +
           "</p>';";
}

// Because the catalogue is tried first, a catalogue id hides a demo item with the same id.
const SimItem* find_described_item(std::string_view id) {
    const SimItem* item = find_sim_item(id);
    return item != nullptr ? item : find_demo_item(id);
}

void add_description_routes(Server& server) {
    server.on_get(
        std::string(kMobileDescriptionPath),
        [](const Request& req, Response& res) {
            const SimItem* item = item_of(req);
            if (item == nullptr)
                return no_item(res);
            // The answer is built in UTF-8 and converted only here, so the item id and the Chinese
            // text reach the client in GBK.
            res.set_text(to_gbk(mobile_description_answer(*item, host_of(req))),
                         std::string(kGbkScript));
        },
        PathMatch::Exact, Schemes::Http);
    server.on_get(
        std::string(kWirelessDescriptionPath),
        [](const Request& req, Response& res) {
            const SimItem* item = item_of(req);
            if (item == nullptr)
                return no_item(res);
            res.set_text(to_gbk(wireless_description_answer(*item, host_of(req))),
                         std::string(kPlainJson));
        },
        PathMatch::Exact, Schemes::Http);
    server.on_get(
        std::string(kMallDescriptionPrefix),
        [](const Request& req, Response& res) {
            // For example, "/i3/123/desc.htm" leaves "123/desc.htm", which gives the id "123". A
            // path without the suffix looks up no item and ends in the 404.
            std::string_view rest = req.path;
            rest.remove_prefix(kMallDescriptionPrefix.size());
            const SimItem* item = rest.ends_with(kMallDescriptionSuffix)
                                      ? find_described_item(rest.substr(
                                            0, rest.size() - kMallDescriptionSuffix.size()))
                                      : nullptr;
            // An item that exists but is not a mall item gets the same 404 as an unknown id.
            if (item == nullptr || !item->mall) {
                res.status = 404;
                res.set_text(to_gbk("<html><body>404 页面不存在</body></html>"),
                             "text/html; charset=gbk");
                return;
            }
            res.set_text(to_gbk(mall_description_script(*item, host_of(req))),
                         std::string(kGbkScript));
        },
        PathMatch::Prefix, Schemes::Http);
}

}  // namespace tovrel::marketsim
