/*
 * Builds one waiting http request from HttpFetchOptions and sends it through send_transfer. The
 * caller's header text gets browser-like default lines, and the address is rebuilt as plain http
 * from its host, port and path. The cookie text or the shared cookie store is chosen, and proxy,
 * credentials, time-out and body limit are set. Only after a completed transfer are the store and
 * the caller's cookie and header outputs written; every failure returns empty bytes.
 */
#include "core/web/http_fetch.h"

#include <chrono>

#include "core/platform/curl_transfer.h"
#include "core/text/markers.h"
#include "core/web/fetch_common.h"
#include "core/web/url.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr int kDefaultTimeoutSeconds = 90;

// Header lines added when the caller's text lacks them, each with the text that shows it is
// there already (searched ignoring case).
struct DefaultLine {
    std::string_view present_when;
    std::string_view line;  // "" for the Referer, which is built from the address
};

// clang-format off
constexpr DefaultLine kDefaultLines[] = {
    {"Accept: ",          "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                          "application/x-shockwave-flash, application/vnd.ms-excel, "
                          "application/vnd.ms-powerpoint, application/msword, */*"},
    {"Referer: ",         ""},
    {"Accept-Language: ", "Accept-Language: zh-cn"},
};
// clang-format on

bool holds(std::string_view text, std::string_view what) {
    return text::find_ignore_case(text, what) != std::string_view::npos;
}

// Defaults are added in table order and each is tested against the text as it grows. "Accept: "
// needs the colon and blank, so a caller's "Accept-Language: en" line suppresses only the language
// default. A POST body always gets its Content-Length even when one was given: body "a=1" adds
// "Content-Length: 3".
std::string completed_headers(std::string_view url, const HttpFetchOptions& o) {
    std::string h = o.header_lines;
    for (const DefaultLine& d : kDefaultLines) {
        if (holds(h, d.present_when))
            continue;
        // The Referer is the address exactly as the caller passed it, not the rebuilt one.
        h += d.line.empty() ? "Referer: " + std::string(url) : std::string(d.line);
        h += kCrLf;
    }
    if (o.method == HttpMethod::Post && !o.body.empty()) {
        if (!holds(h, "Content-Type: "))
            h += "Content-Type: application/x-www-form-urlencoded\r\n";
        h += "Content-Length: " + std::to_string(o.body.size()) + "\r\n";
    }
    return h;
}

}  // namespace

std::string HttpFetch(const WebContext& ctx, std::string_view url, const HttpFetchOptions& o) {
    // Cleared first so that every early return below leaves a defined false.
    if (o.timed_out != nullptr)
        *o.timed_out = false;
    // An address with a control character sends nothing and returns empty bytes.
    if (platform::has_control_characters(url))
        return {};
    const std::string host = UrlHostB(url);
    // No host means nothing to connect to, so nothing is sent.
    if (host.empty())
        return {};
    const int port = UrlPortB(url);

    platform::TransferRequest t = base_transfer(ctx);
    t.url = "http://" + host + (port == 80 ? "" : ":" + std::to_string(port)) + UrlPathB(url);
    t.method = method_name(o.method);
    t.headers = header_text_lines(completed_headers(url, o));
    if (o.method == HttpMethod::Post) {
        t.body = o.body;
        if (o.body.empty()) {
            // An empty POST carries neither line; "Name:" keeps libcurl from adding its own.
            t.headers.emplace_back("Content-Type:");
            t.headers.emplace_back("Content-Length:");
        }
    }
    t.user_agent = kUserAgent;
    const bool cookie_given = !text::trim(o.cookie).empty();
    if (cookie_given)
        t.cookie = o.cookie;
    // A blank cookie text (" " trims to empty) means the store is used. A given text replaces the
    // store unless store_cookies also asks for it.
    const bool automatic_cookies = !cookie_given || o.store_cookies;
    if (automatic_cookies)
        use_cookie_store(t, ctx.cookies);
    t.proxy = without_blanks(o.proxy);
    if (!text::trim(o.user).empty()) {
        t.user = o.user;
        t.password = o.password;
    }
    // Zero or a negative time-out falls back to 90 seconds.
    const int seconds = o.timeout_seconds > 0 ? o.timeout_seconds : kDefaultTimeoutSeconds;
    t.timeout = std::chrono::seconds(seconds);
    t.follow_redirects = true;
    t.max_body_bytes = max_reply_bytes(o.reply_kind);

    platform::TransferResult r = send_transfer(ctx, t);
    // Written only on failure; a completed request keeps the false set at the start.
    if (o.timed_out != nullptr && !r.ok)
        *o.timed_out = r.error == platform::TransferError::TimedOut;
    if (!r.ok)
        return {};
    // Cookies the reply set reach the store only when the store was used for this request and the
    // transfer completed.
    if (automatic_cookies)
        keep_received_cookies(ctx.cookies, r.set_cookies);
    if (o.reply_cookies != nullptr)
        *o.reply_cookies = reply_cookie_pairs(r.headers);
    if (o.reply_headers != nullptr)
        *o.reply_headers = r.headers;
    // The body is handed out whatever the status code.
    return std::move(r.body);
}

}  // namespace tovrel::web
