/*
 * Registers the item services on the simulator server and answers them: the signed and unsigned
 * item page sources, the open-platform REST router, the per-SKU stock service and the mobile
 * detail service. Pages and stock answers are built by item_pages functions and converted to GBK
 * here. Signatures are checked against test_credentials() with md5_lower_hex. The https port and
 * page generation are captured once in add_item_routes and copied into each page and stock
 * handler.
 */
#include "marketsim/item_routes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <openssl/evp.h>

#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kGbkHtml = "text/html; charset=gbk";

// Only a–f are raised, which covers every letter a lower-case hex digest holds; other characters
// pass through.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The query's pairs split at "&" and the first "=", decoded without taking "+" for a blank:
// the router's signed values keep their blanks and plus signs.
std::vector<std::pair<std::string, std::string>> raw_pairs(std::string_view query) {
    // A pair without '=' gets an empty value, and an empty segment such as the one between "&&"
    // adds an empty name and value; both still count toward the router's signature.
    std::vector<std::pair<std::string, std::string>> out;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        out.emplace_back(percent_decode(pair.substr(0, eq), false),
                         eq == std::string_view::npos ? std::string()
                                                      : percent_decode(pair.substr(eq + 1), false));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

// An unknown app key gives an empty secret, which router() treats as a failed signature.
std::string secret_of(std::string_view app_key) {
    for (const Credential& c : test_credentials()) {
        if (c.app_key == app_key)
            return std::string(c.app_secret);
    }
    return {};
}

void not_found(Response& res) {
    res.status = 404;
    res.set_text("", std::string(kGbkHtml));
}

// Where the routes are: the https listener's port (named in ordinary pages) and the
// generation of the pages they serve.
struct PageSite {
    int https_port = 0;
    PageGeneration generation = PageGeneration::Classic;
};

void serve_page(std::string_view id, const PageSite& site, Response& res) {
    // The marketplace answers an item taken off the shelf with its "no item" page, not an error.
    if (id == kRemovedItemId)
        return res.set_text(to_gbk(removed_item_page_utf8()), std::string(kGbkHtml));
    // Any other id has to be in the catalog; an unknown one gets an empty 404.
    const SimItem* item = find_sim_item(id);
    if (item == nullptr)
        return not_found(res);
    res.set_text(to_gbk(item_page_utf8(*item, site.https_port, site.generation)),
                 std::string(kGbkHtml));
}

// "_id=<id>&m=<md5(id + secret)>" with the secret of a "99" entry.
void item_get(const Request& req, Response& res, const PageSite& site) {
    std::string id;
    std::string m;
    // Pairs come through raw_pairs, so a '+' in the id or digest stays a plus sign; a repeated
    // name keeps its last value.
    for (const auto& [name, value] : raw_pairs(req.body)) {
        if (name == "_id")
            id = value;
        else if (name == "m")
            m = value;
    }
    // A match needs a "99" key whose secret, appended to the id, hashes to m. A signed
    // removed-item id goes on to its "no item" page like any other.
    for (const Credential& c : test_credentials()) {
        if (c.app_key.ends_with("99") && md5_lower_hex(id + std::string(c.app_secret)) == m)
            return serve_page(id, site, res);
    }
    // When no key matches, the answer is an empty 403.
    res.status = 403;
    res.set_text("", std::string(kGbkHtml));
}

void router(const Request& req, Response& res) {
    auto pairs = raw_pairs(req.query);
    std::string sign;
    std::string key;
    std::string id;
    // One pass records app_key and num_iid and removes every sign pair, keeping the last sign
    // value; sign is the only name left out of the signature.
    std::erase_if(pairs, [&](const auto& p) {
        if (p.first == "app_key")
            key = p.second;
        if (p.first == "num_iid")
            id = p.second;
        if (p.first != "sign")
            return false;
        sign = p.second;
        return true;
    });
    // Pairs sort by name, then value, and the base string is the secret, then each name followed
    // by its value, then the secret again. For example, app_key=K&num_iid=5&sign=S gives secret +
    // "app_keyK" + "num_iid5" + secret, whose upper-case MD5 must equal S.
    std::sort(pairs.begin(), pairs.end());
    const std::string secret = secret_of(key);
    std::string base = secret;
    for (const auto& [name, value] : pairs)
        base += name + value;
    base += secret;
    const SimItem* item = find_sim_item(id);
    // An unknown key, a wrong sign and an id missing from the catalog all get the same error 25
    // body; the removed item's id is not special here.
    if (secret.empty() || upper(md5_lower_hex(base)) != sign || item == nullptr) {
        res.set_text(
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?><error_response><code>25</code><msg>"
            "Invalid signature</msg></error_response>",
            "text/xml; charset=utf-8");
        return;
    }
    res.set_text(open_platform_xml(*item), "text/xml; charset=utf-8");
}

// The stock service finds its item by the itemId parameter, else by the item page the request
// names as its referer.
void sib(const Request& req, Response& res, PageGeneration generation) {
    // An empty itemId parameter counts as missing.
    std::string id = req.param("itemId").value_or("");
    if (id.empty()) {
        const std::string referer = req.header("Referer").value_or("");
        const std::size_t at = referer.find("?id=");
        if (at != std::string::npos)
            id = referer.substr(at + 4);
    }
    const SimItem* item = find_sim_item(id);
    if (item == nullptr)
        return not_found(res);
    // Stock answers use the generation captured at registration and go out as GBK JSON.
    res.set_text(to_gbk(sib_answer_utf8(*item, generation)), "application/json; charset=gbk");
}

void mobile_detail(const Request& req, Response& res) {
    const SimItem* item = find_sim_item(req.param("id").value_or(""));
    // An unknown id gets a JSON failure answer with an ERRCODE in ret and empty data, not an HTTP
    // error status.
    if (item == nullptr) {
        res.set_text(
            "{\"api\":\"wdetail\",\"v\":\"5.0\",\"ret\":[\"ERRCODE_QUERY_DETAIL_FAIL::"
            "宝贝不存在\"],\"data\":{}}",
            "application/json; charset=utf-8");
        return;
    }
    res.set_text(mobile_detail_json(*item), "application/json; charset=utf-8");
}

}  // namespace

// For MD5, EVP_Digest writes 16 bytes, so the result is always 32 lower-case hex characters, high
// nibble first.
std::string md5_lower_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 0x0F];
    }
    return out;
}

void add_item_routes(Server& server, PageGeneration generation) {
    // The port is read once here and copied into the page handlers, so later changes to the
    // listener are not seen.
    const PageSite site{server.https_port(), generation};
    server.on_post(
        std::string(kItemGetPath),
        [site](const Request& req, Response& res) { item_get(req, res, site); }, PathMatch::Exact,
        Schemes::Http);
    server.on_get(
        std::string(kItemBasePathOnly),
        [site](const Request& req, Response& res) {
            serve_page(req.param("id").value_or(""), site, res);
        },
        PathMatch::Exact, Schemes::Http);
    // The router and the mobile detail service ignore the generation.
    server.on_get(std::string(kRouterPath), router, PathMatch::Exact, Schemes::Http);
    server.on_get(std::string(kMobileDetailPath), mobile_detail, PathMatch::Exact, Schemes::Http);
    const auto stock = [generation](const Request& req, Response& res) {
        sib(req, res, generation);
    };
    // The stock handler answers on both the named path and the default path, over https only, so
    // pages with and without a stock address reach the same answers.
    server.on_get(std::string(kSibServicePath), stock, PathMatch::Exact, Schemes::Https);
    server.on_get(std::string(kSibDefaultPath), stock, PathMatch::Exact, Schemes::Https);
}

}  // namespace tovrel::marketsim
