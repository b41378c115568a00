/*
 * Two synchronous fetches built on one transfer description: each fills a
 * platform::TransferRequest from base_transfer(ctx), the caller's options and fixed header text,
 * sends it with send_transfer and returns the reply body, or an empty string when the transfer
 * reports failure. HttpFetchCom sends only the cookie text it is handed, while ShopPageFetch reads
 * and writes ctx.cookies under the address's registrable domain, so calls against one domain share
 * cookies. The reply header block is scanned afterwards for cookies and, in ShopPageFetch, a
 * Location address. Pointer options are written only after a successful transfer.
 */
#include "core/web/request_object.h"

#include <chrono>

#include "core/platform/curl_transfer.h"
#include "core/text/markers.h"
#include "core/web/cookie_helpers.h"
#include "core/web/fetch_common.h"
#include "core/web/url.h"

namespace tovrel::web {
namespace {

// What the request object sends when no header names another.
constexpr std::string_view kObjectUserAgent =
    "Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)";
constexpr std::string_view kComAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
constexpr std::string_view kShopHeaderTail =
    "Accept-Language: zh-cn\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)\r\n"
    "Accept: image/jpeg, application/x-ms-application, image/gif, application/xaml+xml, "
    "image/pjpeg, application/x-ms-xbap, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
    "Content-Type: application/x-www-form-urlencoded";
constexpr int kDefaultTimeoutSeconds = 15;
// The object's own time-outs are long: 30 s stands in for them.
constexpr int kObjectOwnTimeoutSeconds = 30;

// Connecting may take the whole time-out, and so may every silence while the reply arrives.
void set_step_timeouts(platform::TransferRequest& t, int seconds) {
    // Both limits get the same value, so a 15 s setting allows up to 15 s to connect and then up
    // to 15 s of silence between arriving data, and a slow steady reply can run longer than 15 s
    // in all.
    t.connect_timeout = std::chrono::seconds(seconds);
    t.idle_timeout = std::chrono::seconds(seconds);
}

// The redirect address and the "name=value; " run of the reply cookies, read line by line.
void read_reply_lines(std::string_view block, std::string& redirect, std::string& cookies) {
    constexpr std::string_view kLocation = "Location:";
    // A later Location line replaces an earlier one, so the last one in the block is kept.
    for (std::string_view line : block_lines(block)) {
        if (const std::size_t at = line.find(kLocation); at != std::string_view::npos) {
            std::string rest(line);
            rest.erase(at, kLocation.size());
            redirect = std::string(text::trim(rest));
        }
        // The match is case-sensitive, so a line spelled "set-cookie" is not read.
        if (line.find("Set-Cookie") != std::string_view::npos) {
            // A line without ";" after the value gives no cookie at all.
            const std::string pair(text::trim(text::TextBetween(line, "Set-Cookie:", ";")));
            if (!pair.empty())
                cookies += pair + "; ";
        }
    }
}

}  // namespace

std::string HttpFetchCom(const WebContext& ctx, std::string_view url,
                         const HttpFetchComOptions& o) {
    platform::TransferRequest t = base_transfer(ctx);
    t.url = std::string(url);
    t.method = method_name(o.method);
    t.body = o.body;
    t.user_agent = kObjectUserAgent;
    // With no referer given, the page names itself as its referrer.
    const std::string referer = o.referer.empty() ? std::string(url) : o.referer;
    t.headers = {"Referer: " + referer, std::string(kComAccept), "Accept-Language: zh-cn",
                 "Content-Type: application/x-www-form-urlencoded"};
    t.cookie = o.cookie;
    t.proxy = o.proxy;
    // Proxy credentials are set only when there is a proxy and a user name, and an empty user name
    // sends neither value.
    if (!o.proxy.empty() && !o.proxy_user.empty()) {
        t.proxy_user = o.proxy_user;
        t.proxy_password = o.proxy_password;
    }
    set_step_timeouts(t, o.timeout_seconds > 0 ? o.timeout_seconds : kDefaultTimeoutSeconds);
    t.follow_redirects = true;

    t.max_body_bytes = max_reply_bytes(o.reply_kind);
    platform::TransferResult r = send_transfer(ctx, t);
    // On failure the caller's reply_cookies string is left as it was.
    if (!r.ok)
        return {};
    if (o.reply_cookies != nullptr)
        *o.reply_cookies = reply_cookie_pairs(r.headers);
    return std::move(r.body);
}

std::string ShopPageFetch(const WebContext& ctx, std::string_view address,
                          const ShopPageFetchOptions& o) {
    std::string url(address);
    if (!url.starts_with("http"))
        url = "http://" + url;

    platform::TransferRequest t = base_transfer(ctx);
    t.url = url;
    t.method = method_name(o.method);
    // Raw body bytes win over the body text whenever both are given.
    t.body = o.body_bytes.empty() ? o.body : o.body_bytes;
    t.user_agent = kObjectUserAgent;
    // ObjectOwn ignores timeout_seconds entirely and uses 30 s for each step.
    if (o.timeouts == ShopPageTimeouts::ObjectOwn)
        set_step_timeouts(t, kObjectOwnTimeoutSeconds);
    else
        set_step_timeouts(t, o.timeout_seconds > 0 ? o.timeout_seconds : kDefaultTimeoutSeconds);
    t.proxy = o.proxy;
    if (!o.proxy.empty() && !o.proxy_user.empty()) {
        t.proxy_user = o.proxy_user;
        t.proxy_password = o.proxy_password;
    }
    t.follow_redirects = !o.no_redirect;
    const std::string header_text = o.header_text.empty()
                                        ? "Referer: " + url + "\r\n" + std::string(kShopHeaderTail)
                                        : o.header_text;
    for (std::string& line : header_text_lines(header_text)) {
        // Only lines containing ":" become header lines, so blank or stray lines in the given text
        // are dropped.
        if (line.find(':') != std::string::npos)
            t.headers.push_back(std::move(line));
    }

    const std::string domain = UrlDomain(url);
    std::string cookie = StoredCookies(ctx.cookies, domain);
    // With no caller cookie an empty text is merged, leaving the stored cookies as they are.
    MergeCookies(cookie, o.cookie != nullptr ? *o.cookie : std::string());
    t.cookie = cookie;

    t.max_body_bytes = max_reply_bytes(o.reply_kind);
    platform::TransferResult r = send_transfer(ctx, t);
    // A failed transfer returns before the store or any output is touched.
    if (!r.ok)
        return {};
    std::string redirect;
    std::string reply_cookies;
    read_reply_lines(r.headers, redirect, reply_cookies);
    // Reply cookies are merged last and stored back, so the next call to the same domain sends
    // them.
    MergeCookies(cookie, reply_cookies);
    StoreCookies(ctx.cookies, domain, cookie);
    if (o.cookie != nullptr)
        *o.cookie = cookie;
    if (o.reply_cookies != nullptr)
        *o.reply_cookies = reply_cookies;
    // An empty redirect leaves the caller's string unchanged rather than clearing it.
    if (o.redirect_address != nullptr && !redirect.empty())
        *o.redirect_address = redirect;
    if (o.reply_headers != nullptr)
        *o.reply_headers = r.headers;
    return std::move(r.body);
}

}  // namespace tovrel::web
