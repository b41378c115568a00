#include <charconv>
#include <chrono>

#include "core/platform/curl_transfer.h"
#include "core/text/chinese_variants.h"
#include "core/text/codepage.h"
#include "core/text/markers.h"
#include "core/web/fetch_common.h"
#include "core/web/http_fetch.h"
#include "core/web/url.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";
constexpr std::string_view kAcceptLine =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
constexpr std::string_view kRefererNo = "RefererNo";
constexpr int kDefaultTimeoutSeconds = 60;

bool holds(std::string_view text, std::string_view what) {
    return text::find_ignore_case(text, what) != std::string_view::npos;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text::ascii_lower(text.substr(0, prefix.size())) == prefix;
}

// The port written after the host of an https address; 443 when none is written.
int https_port(std::string_view url) {
    std::string_view authority = url.substr(std::string_view("https://").size());
    authority = authority.substr(0, authority.find('/'));
    const std::size_t colon = authority.find(':');
    if (colon == std::string_view::npos)
        return 443;
    const std::string_view digits = authority.substr(colon + 1);
    int port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return ec == std::errc() && port > 0 && port < 65536 ? port : 443;
}

// The value after the first "User-Agent:" (any case), up to its CR LF and trimmed. That line also
// stays among the header lines sent.
std::string user_agent(std::string_view header_text) {
    const std::size_t at = text::find_ignore_case(header_text, "User-Agent:");
    if (at == std::string_view::npos)
        return std::string(kUserAgent);
    std::string_view rest = header_text.substr(at + std::string_view("User-Agent:").size());
    rest = rest.substr(0, rest.find(kCrLf));
    return std::string(text::trim(rest));
}

// Names are matched anywhere and in any case. A caller's "Accept-Language" line therefore also
// counts as "Accept", and the default Accept line is not added.
std::string completed_headers(std::string h, std::string_view url) {
    if (!holds(h, "Accept"))
        h += kAcceptLine;
    if (const std::size_t at = text::find_ignore_case(h, kRefererNo); at != std::string::npos)
        h.erase(at, kRefererNo.size());
    else if (!holds(h, "Referer"))
        h += "Referer: " + std::string(url) + "\r\n";
    if (!holds(h, "Accept-Language"))
        h += "Accept-Language: zh-cn\r\n";
    return h;
}

// Each cookie a reply sets as "name=value;", run together.
std::string reply_cookie_run(std::string_view block) {
    std::string out;
    if (!holds(block, "Set-Cookie: "))
        return out;
    for (std::string_view line : block_lines(block)) {
        if (!holds(line, "Set-Cookie: "))
            continue;
        out += text::TextBefore(line.substr(12), ";");
        out += ';';
    }
    return out;
}

std::string converted(std::string body, BodyConversion conversion) {
    switch (conversion) {
        case BodyConversion::Utf8:
            return text::sanitize_utf8(body);
        case BodyConversion::Big5Simplified:
            // Big5 is decoded to UTF-8 first, then traditional characters are turned simplified.
            return text::traditional_to_simplified(text::big5_to_utf8(body));
        case BodyConversion::AsReceived:
            break;
    }
    return body;
}

}  // namespace

std::string HttpFetchTimed(const WebContext& ctx, std::string_view address,
                           const HttpFetchTimedOptions& o) {
    std::string url(text::trim(address));
    if (url.empty() || platform::has_control_characters(url))
        return {};
    // The prefix test is case-sensitive.
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        url = "http://" + url;
    // Decided by the scheme alone: an http address that carries an https address in its query
    // is still an http request.
    const bool https = starts_with_ignoring_case(url, "https://");
    const std::string host = UrlHostA(url);
    if (host.empty())
        return {};
    // The port written in the address counts for https too; 443 and 80 only when none is.
    const int port = https ? https_port(url) : UrlPortA(url);

    platform::TransferRequest t = base_transfer(ctx);
    // The scheme's own port is left out of the rebuilt address; any other port is written.
    const bool default_port = port == (https ? 443 : 80);
    t.url = (https ? "https://" : "http://") + host +
            (default_port ? "" : ":" + std::to_string(port)) + UrlPathA(url);
    // Taken from the caller's text before the defaults are added to it.
    t.user_agent = user_agent(o.header_text);
    std::string h = completed_headers(o.header_text, url);
    t.method = method_name(o.method);
    if (o.method == HttpMethod::Post) {
        t.body = o.body;
        // A non-empty body gets Content-Type and Content-Length only when the caller named
        // neither.
        if (!o.body.empty()) {
            if (!holds(h, "Content-Type"))
                h += "Content-Type: application/x-www-form-urlencoded\r\n";
            if (!holds(h, "Content-Length"))
                h += "Content-Length: " + std::to_string(o.body.size()) + "\r\n";
        }
    }
    t.headers = header_text_lines(h);
    // An empty POST adds the names without values as their own entries, so that libcurl adds
    // neither line. Each is skipped when the caller already named it.
    if (o.method == HttpMethod::Post && o.body.empty()) {
        if (!holds(h, "Content-Type"))
            t.headers.emplace_back("Content-Type:");
        if (!holds(h, "Content-Length"))
            t.headers.emplace_back("Content-Length:");
    }
    // The cookie text is set even when empty. Whether the store is also read is decided just
    // below.
    t.cookie = o.cookie;
    // https requests always carry the store's cookies; http ones unless a cookie text is given.
    if (https || text::trim(o.cookie).empty())
        use_cookie_store(t, ctx.cookies);
    if (!https)
        t.proxy = without_blanks(o.proxy);  // the proxy serves http addresses only
    // https addresses follow redirects whatever allow_redirects says.
    t.follow_redirects = https || o.allow_redirects;
    const int seconds = o.timeout_seconds > 0 ? o.timeout_seconds : kDefaultTimeoutSeconds;
    // Zero or a negative time-out falls back to 60 seconds.
    t.timeout = std::chrono::seconds(seconds);
    t.max_body_bytes = max_reply_bytes(o.reply_kind);

    platform::TransferResult r = send_transfer(ctx, t);
    // Checked before ok, so a time-out returns the notice, and neither the store nor the outputs
    // are touched.
    if (r.error == platform::TransferError::TimedOut)
        return std::string(TimeoutNotice);
    if (!r.ok)
        return {};
    // Unlike HttpFetch, cookies are stored after every completed transfer, even when a cookie text
    // was sent.
    keep_received_cookies(ctx.cookies, r.set_cookies);
    if (o.reply_headers != nullptr)
        *o.reply_headers = r.headers;
    if (o.reply_cookies != nullptr)
        *o.reply_cookies = reply_cookie_run(r.headers);
    return converted(std::move(r.body), o.conversion);
}

}  // namespace tovrel::web
