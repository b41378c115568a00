/*
 * Wraps the item-page routes so a shared BlockSwitch can answer them with a login, slider or
 * punish page instead of the item. add_block_routes takes each handler already registered for an
 * item path and registers a wrapper on that path: the wrapper asks the switch first and calls the
 * captured handler when the switch gives nothing. The login-page route is wrapped the same way so
 * that serving it tells the switch of a login. All of the switch's counters sit behind one mutex,
 * so a test can flip it while listener threads serve requests.
 */
#include "marketsim/block_routes.h"

#include <utility>

#include "marketsim/endpoints_file.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

// The value of m_left that means blocking with no count; take only decrements positive values, so
// this stays until a login clears the page.
constexpr int kUntilLogin = -1;

// The item address the block page would send a person back to.
std::string return_address(std::string_view item_id) {
    return "https://item.taobao.com/item.htm?id=" + std::string(item_id);
}

// Built as UTF-8; block_page_bytes converts it with to_gbk so the bytes match the page's gbk meta
// charset.
std::string login_page_utf8(std::string_view item_id) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\"><title>淘宝网 - 淘！我喜欢</title>"
           "</head>\n<body><div id=\"J_LoginBox\" class=\"login-box\">\n"
           "<form id=\"J_Form\" action=\"https://login.taobao.com/member/login.jhtml\" "
           "method=\"post\">\n<input type=\"hidden\" name=\"redirectURL\" value=\"" +
           return_address(item_id) +
           "\">\n<input type=\"text\" id=\"TPL_username_1\" name=\"TPL_username\" "
           "placeholder=\"手机号/会员名/邮箱\">\n<input type=\"password\" id=\"TPL_password_1\" "
           "name=\"TPL_password\">\n<button type=\"submit\" id=\"J_SubmitStatic\">登 录</button>\n"
           "</form></div></body></html>\n";
}

std::string slider_page_utf8(std::string_view item_id) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\"><title>淘宝网 - 安全验证</title>\n"
           "<script src=\"//g.alicdn.com/sd/ncpc/nc.js?t=2017\"></script></head>\n<body>\n"
           "<form id=\"J_Form\" action=\"https://sec.taobao.com/query.htm\" method=\"post\">\n"
           "<input type=\"hidden\" name=\"smPolicy\" "
           "value=\"detailskip-h5-anti_Spider-html-checkcode\">\n"
           "<input type=\"hidden\" name=\"smApp\" value=\"detailskip\">\n"
           "<input type=\"hidden\" name=\"smReturn\" value=\"" +
           return_address(item_id) +
           "\">\n<p>亲，请拖动下方滑块完成验证</p><div id=\"nocaptcha\" "
           "class=\"nc-container\"></div>\n"
           "</form>\n<script>var nc = new noCaptcha({renderTo: \"#nocaptcha\"});</script>\n"
           "</body></html>\n";
}

// Sent without any GBK conversion and served as UTF-8; the item id is placed unescaped in the
// redirect's query.
std::string punish_page(std::string_view item_id) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><script>"
           "window.location.replace(\"https://item.taobao.com//item.htm/_____tmd_____/punish?"
           "x5secdata=xd5f0b1c2e3a4d5c6b7a8__bx__item.taobao.com%2Fitem.htm%3Fid%3D" +
           std::string(item_id) + "&x5step=1\");</script></body></html>\n";
}

// The value of name in "a=1&b=2" (no decoding: item ids are digits).
std::string form_value(std::string_view form, std::string_view name) {
    // Pairs are matched on the "name=" prefix, and the first match wins. For form "a=1&_id=42" and
    // name "_id", "a=1" fails, "_id=42" matches, and the result is "42". An empty form or an
    // absent name gives "".
    const std::string wanted = std::string(name) + "=";
    while (!form.empty()) {
        const std::size_t amp = form.find('&');
        const std::string_view pair = form.substr(0, amp);
        if (pair.starts_with(wanted))
            return std::string(pair.substr(wanted.size()));
        // With no '&' left, the remaining text was the last pair, so the loop ends after it.
        form = amp == std::string_view::npos ? std::string_view() : form.substr(amp + 1);
    }
    return {};
}

// Puts the switch in front of one route; the item id comes from the request.
void guard(Server& server, std::string_view method, std::string_view path,
           const std::shared_ptr<BlockSwitch>& block, bool id_in_body) {
    // When nothing is registered here yet, the route is left unguarded, which is why
    // add_block_routes must run after add_item_routes.
    const Handler item = server.route(method, Scheme::Http, path);
    if (!item)
        return;
    server.on(
        std::string(method), std::string(path),
        [item, block, id_in_body](const Request& req, Response& res) {
            // take runs on every request, so pass and block counts are used up here, before the
            // item handler sees the request.
            const std::optional<BlockPage> page = block->take(req);
            if (!page)
                return item(req, res);
            // The POST item-data service carries the id in the "_id" form field and the GET item
            // page in its "id" query parameter; a missing id gives an empty return address tail.
            const std::string id =
                id_in_body ? form_value(req.body, "_id") : req.param("id").value_or("");
            // The content type follows the bytes: GBK for the login and slider pages, UTF-8 for
            // the punish redirect.
            res.set_text(block_page_bytes(*page, id), *page == BlockPage::Punish
                                                          ? "text/html; charset=utf-8"
                                                          : "text/html; charset=gbk");
        },
        PathMatch::Exact, Schemes::Http);
}

}  // namespace

// Clearing m_pass stops passes left over from an earlier block_until_login from delaying this
// block. A count of zero or less sets m_left to 0, which take treats as off. m_served is not reset
// here.
void BlockSwitch::block_next(BlockPage page, int count) {
    std::lock_guard lock(m_mutex);
    m_page = page;
    m_left = count > 0 ? count : 0;
    m_pass = 0;
}

// With after 2, the first two take calls return nothing and each later one returns page until a
// login cookie or logged_in clears it.
void BlockSwitch::block_until_login(BlockPage page, int after) {
    std::lock_guard lock(m_mutex);
    m_page = page;
    m_left = kUntilLogin;
    m_pass = after > 0 ? after : 0;
}

// m_pass is left as is but has no effect, because take returns at its first check while m_page is
// empty.
void BlockSwitch::off() {
    std::lock_guard lock(m_mutex);
    m_page.reset();
    m_left = 0;
}

int BlockSwitch::served() const {
    std::lock_guard lock(m_mutex);
    return m_served;
}

// The checks run in a fixed order: off or used up, then passes, then login, then counting. For
// example, block_next(Slider, 2) gives Slider, Slider, then nothing. Passes are used up before the
// login cookie is even looked at.
std::optional<BlockPage> BlockSwitch::take(const Request& request) {
    std::lock_guard lock(m_mutex);
    if (!m_page || m_left == 0)
        return std::nullopt;
    if (m_pass > 0) {
        --m_pass;
        return std::nullopt;
    }
    // A request carrying the login cookie ends an until-login block itself and gets its item.
    if (m_left == kUntilLogin && carries_login_cookie(request)) {
        m_page.reset();
        return std::nullopt;
    }
    if (m_left > 0)
        --m_left;
    ++m_served;
    return m_page;
}

// Only an until-login block ends here; a counted block_next block keeps going.
void BlockSwitch::logged_in() {
    std::lock_guard lock(m_mutex);
    if (m_left == kUntilLogin)
        m_page.reset();
}

// The switch covers every enumerator; the final return is reached only for a value outside them.
std::string block_page_bytes(BlockPage page, std::string_view item_id) {
    switch (page) {
        case BlockPage::Login:
            return to_gbk(login_page_utf8(item_id));
        case BlockPage::Slider:
            return to_gbk(slider_page_utf8(item_id));
        case BlockPage::Punish:
            return punish_page(item_id);
    }
    return {};
}

void add_block_routes(Server& server, std::shared_ptr<BlockSwitch> block) {
    guard(server, "POST", kItemGetPath, block, true);
    guard(server, "GET", kItemBasePathOnly, block, false);
    // logged_in runs before the page is served, so a visit to the login page lifts the block even
    // when its cookie never reaches the item host.
    if (const Handler login = server.route("GET", Scheme::Https, kLoginPath)) {
        server.on_get(
            std::string(kLoginPath),
            [login, block](const Request& req, Response& res) {
                block->logged_in();
                login(req, res);
            },
            PathMatch::Exact, Schemes::Https);
    }
}

}  // namespace tovrel::marketsim
