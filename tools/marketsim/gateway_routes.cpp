/*
 * Simulates a signed JSON api gateway on the https listener, together with today's item pages on
 * the http listener. A gateway request passes through four stages in order. First the block
 * switch, which may answer deny, user-validate or session-expired. Next the token cookie, checked
 * against the TokenBook, which issues a fresh token when the cookie is missing or stale. Then the
 * appKey, the md5 sign and the path. Finally an api name dispatched to the modern page builders.
 * Every route lambda holds a copy of GatewaySite, whose shared pointers give them one block switch
 * and one token book; the check pages end a block that lasts until verified. wrap_item_source
 * reads the route already registered, so the routes it wraps must exist before add_gateway_routes
 * runs.
 */
#include "marketsim/gateway_routes.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include "marketsim/endpoints_file.h"
#include "marketsim/item_routes.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/modern_pages.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kJson = "application/json;charset=UTF-8";
constexpr std::string_view kUtf8Html = "text/html; charset=utf-8";
constexpr std::string_view kTokenCookie = "_m_h5_tk";
// Count meaning that the block lasts until a check page is passed, not for a number of requests.
constexpr int kUntilVerified = -1;
// Two hours in milliseconds.
constexpr long long kTokenLifetimeMs = 2LL * 60 * 60 * 1000;

// clang-format off
constexpr std::string_view kTokenEmpty     = "FAIL_SYS_TOKEN_EMPTY::令牌为空";
// Each ret holds a code and a message joined by "::".
constexpr std::string_view kTokenExpired   = "FAIL_SYS_TOKEN_EXOIRED::令牌过期";
constexpr std::string_view kIllegalAccess  = "FAIL_SYS_ILLEGAL_ACCESS::非法请求";
constexpr std::string_view kSessionExpired = "FAIL_SYS_SESSION_EXPIRED::SESSION失效";
constexpr std::string_view kNoSuchApi      = "FAIL_SYS_API_NOT_FOUNDED::请求API不存在";
constexpr std::string_view kNoSuchItem     = "ERRCODE_QUERY_DETAIL_FAIL::宝贝不存在";
// clang-format on

// The check pages: where each block form sends a person.
constexpr std::string_view kDenyPath = "/markets/bx/deny_h5";
constexpr std::string_view kPunishPath = "/punish/";
// The path starts with two slashes and is registered as a prefix exactly as written.
constexpr std::string_view kCaptchaPath = "//item.htm/_____tmd_____/";

// Milliseconds since the system clock's epoch, the same unit the token cookie carries.
long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Check pages live on the login host over https.
std::string check_host(int https_port) {
    return "https://" + std::string(kLoginHost) + ":" + std::to_string(https_port);
}

// Percent-encodes every byte except the unreserved ASCII characters, in uppercase hex. Multi-byte
// characters are encoded byte by byte. For example, "a b/" becomes "a%20b%2F".
std::string query_encoded(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kDigits[b >> 4];
            out += kDigits[b & 0x0F];
        }
    }
    return out;
}

// Lowers ASCII letters only and leaves other bytes as they are.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A cookie's value in a Cookie header ("" when absent); the name must match whole.
std::string cookie_value(std::string_view header, std::string_view name) {
    // For example, "a=1; _m_h5_tk=ab_9" with this name gives "ab_9". "_m_h5_tk_enc=…" is skipped
    // because its next byte is '_', not '='. "name=" gives "".
    while (!header.empty()) {
        const std::size_t semi = header.find(';');
        std::string_view pair = header.substr(0, semi);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        if (semi == std::string_view::npos)
            break;
        header.remove_prefix(semi + 1);
    }
    return {};
}

// The item id of a request's data: its "id", else its "itemNumId".
std::string data_item_id(std::string_view data) {
    // This is a plain text search, not JSON parsing. For example, {"id":"42"} gives "42". The "id"
    // key wins over "itemNumId". With no closing quote, the value runs to the end of the data.
    for (const std::string_view key : {"\"id\":\"", "\"itemNumId\":\""}) {
        const std::size_t at = data.find(key);
        if (at == std::string_view::npos)
            continue;
        const std::size_t from = at + key.size();
        return std::string(data.substr(from, data.find('"', from) - from));
    }
    return {};
}

// The tokens handed out, so that a made-up token is taken for an expired one.
class TokenBook {
public:
    // Hashes a running count and the expiry into the token, so each issue gives a new value.
    // Tokens are never removed from the set.
    std::pair<std::string, long long> issue() {
        std::lock_guard lock(m_mutex);
        const long long expiry = now_ms() + kTokenLifetimeMs;
        std::string token =
            md5_lower_hex("token-" + std::to_string(++m_count) + "-" + std::to_string(expiry));
        m_tokens.insert(token);
        return {token, expiry};
    }
    bool known(std::string_view token) const {
        std::lock_guard lock(m_mutex);
        return m_tokens.contains(std::string(token));
    }

private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_tokens;
    long long m_count = 0;
};

// Copied into every route lambda. A null block means requests are never blocked.
struct GatewaySite {
    int http_port = 0;
    int https_port = 0;
    std::shared_ptr<ModernBlockSwitch> block;
    std::shared_ptr<TokenBook> tokens;
};

// Wraps the JSON only when type is "jsonp" and a callback is given. For example, callback "cb"
// gives "cb({...})". The content type stays JSON either way.
void answer(const Request& req, Response& res, std::string body) {
    const std::string callback = req.param("callback").value_or("");
    if (req.param("type").value_or("") == "jsonp" && !callback.empty())
        body = callback + "(" + body + ")";
    res.set_text(std::move(body), std::string(kJson));
}

// What the named api answers for the data's item.
std::string api_answer(std::string_view api, std::string_view version, std::string_view data,
                       const GatewaySite& site) {
    // Links in the answers point at the plain http listener.
    const std::string host = "127.0.0.1:" + std::to_string(site.http_port);
    const ModernSimItem* item = find_modern_item(data_item_id(data));
    const std::string name = lower(api);
    // Api names match case-insensitively. pcdetail serves every form but Mobile2019, getdetail
    // serves only Mobile2019, and getdesc serves any item. An unknown api answers not-found even
    // when the item exists.
    if (name == "mtop.taobao.pcdetail.data.get") {
        if (item == nullptr || item->form == ModernForm::Mobile2019)
            return failure_answer(api, version, kNoSuchItem);
        return pcdetail_answer(*item, host);
    }
    if (name == "mtop.taobao.detail.getdetail") {
        if (item == nullptr || item->form != ModernForm::Mobile2019)
            return failure_answer(api, version, kNoSuchItem);
        return getdetail_answer(*item, host);
    }
    if (name == "mtop.taobao.detail.getdesc") {
        if (item == nullptr)
            return failure_answer(api, version, kNoSuchItem);
        return getdesc_answer(*item, host);
    }
    return failure_answer(api, version, kNoSuchApi);
}

void gateway(const Request& req, Response& res, const GatewaySite& site) {
    const std::string api = req.param("api").value_or("");
    const std::string version = req.param("v").value_or("");
    // The block is checked before the token, so a blocked request fails even without a valid
    // token. Each gateway block taken counts down one.
    if (site.block) {
        if (const std::optional<ModernBlock> form = site.block->take_gateway()) {
            if (*form == ModernBlock::DenyObject)
                return answer(req, res, deny_object_answer(site.https_port));
            if (*form == ModernBlock::UserValidate) {
                // Rebuilds the blocked request's address on the gateway host, keeping its query.
                const std::string origin = "https://" + gateway_host(site.https_port) + req.path +
                                           (req.query.empty() ? "" : "?" + req.query);
                return answer(req, res,
                              user_validate_answer(api, version, origin, site.https_port));
            }
            // Any other gateway form, which here is neither deny nor user-validate, answers
            // session expired. take(false) never hands out CaptchaPage.
            return answer(req, res, failure_answer(api, version, kSessionExpired));
        }
    }
    // The token first: a request without one, or with one that has run out, gets a fresh one.
    const std::string cookie = cookie_value(req.cookie, kTokenCookie);
    // The cookie is "<token>_<expiry ms>". For example, "ab12_1700000000000" gives token "ab12".
    // Without '_', or when the number fails to parse, expiry stays 0 and counts as expired.
    const std::size_t cut = cookie.find('_');
    const std::string token = cookie.substr(0, cut);
    long long expiry = 0;
    if (cut != std::string::npos)
        std::from_chars(cookie.data() + cut + 1, cookie.data() + cookie.size(), expiry);
    const bool empty = token.empty();
    // A token this book never issued is treated like an expired one. The request still fails with
    // the fresh cookies set, so the client must send it again.
    if (empty || expiry <= now_ms() || !site.tokens->known(token)) {
        const auto [fresh, fresh_expiry] = site.tokens->issue();
        const auto [tk, enc] = token_cookies(fresh, fresh_expiry);
        res.add_header("Set-Cookie", tk);
        res.add_header("Set-Cookie", enc);
        return answer(req, res, failure_answer(api, version, empty ? kTokenEmpty : kTokenExpired));
    }
    const std::string data = req.param("data").value_or("");
    // The sign base is "token&t&appKey&data", and its lower-hex md5 must equal "sign".
    const std::string base = token + "&" + req.param("t").value_or("") + "&" +
                             req.param("appKey").value_or("") + "&" + data;
    // The path must equal kGatewayPath + api + "/" + version + "/", compared case-insensitively.
    if (req.param("appKey").value_or("") != kGatewayAppKey ||
        md5_lower_hex(base) != req.param("sign").value_or("") ||
        lower(req.path) != lower(std::string(kGatewayPath) + api + "/" + version + "/"))
        return answer(req, res, failure_answer(api, version, kIllegalAccess));
    answer(req, res, api_answer(api, version, data, site));
}

// The item id of an item-source request: the data service's "_id" when its "m" holds, or the
// enciphered address's "id".
std::string item_source_id(const Request& req, bool in_body) {
    if (!in_body)
        return req.param("id").value_or("");
    std::string id;
    std::string m;
    std::string_view body = req.body;
    // Reads form pairs and skips any without '='. A later "_id" or "m" overwrites an earlier one.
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
        // min covers the last pair, where find returns npos.
        body.remove_prefix(std::min(body.size(), pair.size() + 1));
    }
    // Only credentials whose app key ends in "99" count, and "m" must equal md5(id + secret). When
    // none matches, the empty id is returned.
    for (const Credential& c : test_credentials()) {
        if (c.app_key.ends_with("99") && md5_lower_hex(id + std::string(c.app_secret)) == m)
            return id;
    }
    return {};
}

// Today's ids get today's pages; every other request goes on to the route before.
void wrap_item_source(Server& server, std::string_view method, std::string_view path, bool in_body,
                      const GatewaySite& site) {
    // The earlier handler has to be captured before on() replaces the route.
    const Handler before = server.route(method, Scheme::Http, path);
    server.on(
        std::string(method), std::string(path),
        [before, in_body, site](const Request& req, Response& res) {
            const ModernSimItem* item = find_modern_item(item_source_id(req, in_body));
            // Ids this file does not know go to the earlier handler. With no earlier handler, the
            // answer is a bare 404.
            if (item == nullptr) {
                if (before)
                    return before(req, res);
                res.status = 404;
                return;
            }
            // take_page hands out a block only when the block's form is CaptchaPage.
            if (site.block && site.block->take_page())
                return res.set_text(captcha_page(item->id, site.https_port),
                                    std::string(kUtf8Html));
            res.set_text(modern_item_page(*item, "127.0.0.1:" + std::to_string(site.http_port)),
                         std::string(kUtf8Html));
        },
        PathMatch::Exact, Schemes::Http);
}

// A check page: passing it ends the block and leaves the cookie the real check leaves.
void check_page(const Request&, Response& res, const std::shared_ptr<ModernBlockSwitch>& block) {
    // verified() ends only a block that lasts until verified; a counted block keeps going.
    if (block)
        block->verified();
    // The value depends on the current time. A Max-Age of 1800 seconds is thirty minutes.
    res.add_header("Set-Cookie", "x5sec=" + md5_lower_hex("x5sec-" + std::to_string(now_ms())) +
                                     ";Path=/;Domain=" + std::string(kGatewayCookieDomain) +
                                     ";Max-Age=1800");
    res.set_text(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>验证通过</title>"
        "</head><body><p>验证通过</p></body></html>\n",
        std::string(kUtf8Html));
}

}  // namespace

std::string gateway_host(int https_port) {
    return std::string(kGatewayHostName) + ":" + std::to_string(https_port);
}

// Counts below zero other than kUntilVerified become 0, which means no block. For example,
// (UserValidate, 2) blocks the next two gateway requests. m_served keeps its running total.
void ModernBlockSwitch::block_next(ModernBlock form, int count) {
    std::lock_guard lock(m_mutex);
    m_form = form;
    m_left = count == kUntilVerified ? kUntilVerified : std::max(count, 0);
}

void ModernBlockSwitch::off() {
    std::lock_guard lock(m_mutex);
    m_form.reset();
    m_left = 0;
}

int ModernBlockSwitch::served() const {
    std::lock_guard lock(m_mutex);
    return m_served;
}

// A CaptchaPage form is handed only to page requests, and every other form only to gateway
// requests. kUntilVerified is never counted down. m_served counts every block handed out since
// construction.
std::optional<ModernBlock> ModernBlockSwitch::take(bool page) {
    std::lock_guard lock(m_mutex);
    if (!m_form || m_left == 0 || (*m_form == ModernBlock::CaptchaPage) != page)
        return std::nullopt;
    if (m_left > 0)
        --m_left;
    ++m_served;
    return m_form;
}

std::optional<ModernBlock> ModernBlockSwitch::take_gateway() {
    return take(false);
}

std::optional<ModernBlock> ModernBlockSwitch::take_page() {
    return take(true);
}

// Leaves a counted block alone.
void ModernBlockSwitch::verified() {
    std::lock_guard lock(m_mutex);
    if (m_left == kUntilVerified)
        m_form.reset();
}

std::string deny_object_answer(int https_port) {
    return "{\"rgv587_flag\":\"sm\",\"url\":" +
           json_quoted(check_host(https_port) + std::string(kDenyPath)) + "}";
}

// The uuid is the md5 of the origin, and the origin travels query-encoded.
std::string user_validate_answer(std::string_view api, std::string_view version,
                                 std::string_view origin, int https_port) {
    const std::string url =
        check_host(https_port) + std::string(kPunishPath) +
        "punish:resource:template:baba:default_33233685.html?uuid=" + md5_lower_hex(origin) +
        "&action=deny&origin=" + query_encoded(origin);
    return "{\"api\":" + json_quoted(api) + ",\"data\":{\"url\":" + json_quoted(url) +
           "},\"ret\":[\"FAIL_SYS_USER_VALIDATE\",\"RGV587_ERROR::SM::哎哟喂,被挤爆啦,请稍后重试\"]"
           ","
           "\"v\":" +
           json_quoted(version) + "}";
}

// The secret depends only on the item id, so the same item always gets the same page.
std::string captcha_page(std::string_view item_id, int https_port) {
    const std::string base = check_host(https_port);
    const std::string secret = md5_lower_hex("x5secdata-" + std::string(item_id));
    return "<script>sessionStorage.x5referer = window.location.href;\n"
           "window.location.replace(\"" +
           base +
           "//item.htm/_____tmd__2fSUem.htm&x5step=1\");\n"
           "window._config_ = {\"action\":\"captcha\",\"url\":\"" +
           base + std::string(kCaptchaPath) + "punish?x5secdata=" + secret +
           "__bx__item.taobao.com%2fitem.htm%3fid%3d" + std::string(item_id) +
           "&x5step=1\"};\n</script><!--rgv587_flag:sm-->";
}

// The failure shape shared by every gateway error: an empty data object and one ret.
std::string failure_answer(std::string_view api, std::string_view version, std::string_view ret) {
    return "{\"api\":" + json_quoted(api) + ",\"data\":{},\"ret\":[" + json_quoted(ret) +
           "],\"v\":" + json_quoted(version) + "}";
}

// The first cookie has the "<token>_<expiry>" form the gateway parses. Its Max-Age of 604800
// seconds, seven days, outlives the two-hour token, so the gateway still sees an expired token
// after it runs out and issues a fresh one.
std::pair<std::string, std::string> token_cookies(std::string_view token, long long expiry_ms) {
    const std::string tail =
        ";Path=/;Domain=" + std::string(kGatewayCookieDomain) + ";Max-Age=604800";
    return {
        std::string(kTokenCookie) + "=" + std::string(token) + "_" + std::to_string(expiry_ms) +
            tail,
        std::string(kTokenCookie) + "_enc=" + md5_lower_hex("enc-" + std::string(token)) + tail};
}

void add_gateway_routes(Server& server, std::shared_ptr<ModernBlockSwitch> block) {
    const GatewaySite site{server.http_port(), server.https_port(), block,
                           std::make_shared<TokenBook>()};
    server.on_get(
        std::string(kGatewayPath),
        [site](const Request& req, Response& res) { gateway(req, res, site); }, PathMatch::Prefix,
        Schemes::Https);
    // The POST route takes its id from the body and the GET route from the query.
    wrap_item_source(server, "POST", kItemGetPath, true, site);
    wrap_item_source(server, "GET", kItemBasePathOnly, false, site);
    const auto check = [block](const Request& req, Response& res) { check_page(req, res, block); };
    // All three check routes share one handler, so any path under the punish or captcha prefixes
    // passes the check.
    server.on_get(std::string(kDenyPath), check, PathMatch::Exact, Schemes::Https);
    server.on_get(std::string(kPunishPath), check, PathMatch::Prefix, Schemes::Https);
    server.on_get(std::string(kCaptchaPath), check, PathMatch::Prefix, Schemes::Https);
}

}  // namespace tovrel::marketsim
