/*
 * Carries out one Request. resolve turns the request's address into the URL that is fetched; the
 * transfer is then built from the context's base settings plus the method, body, headers, cookies
 * and time-outs, sent, and its result folded into a Reply. store_use picks, from the request's
 * CookiePolicy, whether the shared store's cookies go out and whether received cookies go back in.
 * The Domain policy instead merges the stored cookies for the URL's domain with the request's own
 * text, and saves the merged reply cookies under that domain. A failed transfer gives a Reply with
 * ok false and, after a time-out, timeout_text as its body.
 */
#include "core/web/fetch.h"

#include <chrono>

#include "core/platform/curl_transfer.h"
#include "core/text/codepage.h"
#include "core/text/markers.h"
#include "core/web/cookie_helpers.h"
#include "core/web/fetch_common.h"
#include "core/web/header_defaults.h"
#include "core/web/reply_headers.h"
#include "core/web/url.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

// The address a request names (a Referer default names it too) and the one fetched.
struct Target {
    std::string address;
    std::string url;
    bool https = false;
};

std::string fetched_url(bool https, const Url& u, int port) {
    const bool default_port = port == (https ? 443 : 80);
    return std::string(https ? kHttps : kHttp) + u.host +
           (default_port ? "" : ":" + std::to_string(port)) + u.path;
}

// False when the address names nothing to fetch.
bool resolve(const Request& r, Target& t) {
    // AsGiven fetches the text untouched and decides https by a case-insensitive look at its
    // scheme prefix.
    switch (r.address) {
        case AddressForm::AsGiven:
            t.address = r.url;
            t.url = r.url;
            t.https = text::ascii_lower(r.url.substr(0, kHttps.size())) == kHttps;
            return true;
        // HttpRebuilt always fetches over http, while the address used for headers keeps the
        // request's original text.
        case AddressForm::HttpRebuilt: {
            if (platform::has_control_characters(r.url))
                return false;
            const Url u = parse_url(r.url, HostStart::AfterFirstHttp);
            if (u.host.empty())
                return false;
            t.address = r.url;
            t.url = fetched_url(false, u, u.port);
            return true;
        }
        case AddressForm::Rebuilt: {
            t.address = std::string(text::trim(r.url));
            if (t.address.empty() || platform::has_control_characters(t.address))
                return false;
            if (!t.address.starts_with(kHttp) && !t.address.starts_with(kHttps))
                t.address = std::string(kHttp) + t.address;
            const Url u = parse_url(t.address, HostStart::AfterLeadingScheme);
            if (u.host.empty())
                return false;
            t.https = u.https;
            // The port written in the address counts for https too; 443 when none, or none
            // usable, is.
            const int port = u.https && (u.port <= 0 || u.port > 65535) ? 443 : u.port;
            t.url = fetched_url(u.https, u, port);
            return true;
        }
    }
    return false;
}

bool blank(std::string_view text) {
    return text::trim(text).empty();
}

// Whether the store's cookies go with the request, and whether the replies' go to the store.
struct StoreUse {
    bool read = false;
    bool write = false;
};

// Store reads and writes; TextElseStore does both only when the request carries no cookie text;
// StoreUnlessHttpText always writes but reads only over https or without text; TextOnly and Domain
// use neither here.
StoreUse store_use(const Request& r, bool https) {
    switch (r.cookies) {
        case CookiePolicy::Store:
            return {true, true};
        case CookiePolicy::TextElseStore:
            return blank(r.cookie) ? StoreUse{true, true} : StoreUse{};
        case CookiePolicy::StoreUnlessHttpText:
            return {https || blank(r.cookie), true};
        case CookiePolicy::TextOnly:
        case CookiePolicy::Domain:
            break;
    }
    return {};
}

// The body as the request wants it; a body kept as received is handed on, never copied.
std::string decoded(std::string body, BodyDecoding decoding) {
    // Only Utf8 goes through sanitize_utf8; any other decoding returns the moved body as it is.
    if (decoding == BodyDecoding::Utf8)
        return text::sanitize_utf8(body);
    return body;
}

}  // namespace

Reply fetch(const WebContext& ctx, const Request& r) {
    Reply reply;
    Target target;
    if (!resolve(r, target))
        return reply;

    platform::TransferRequest t = base_transfer(ctx);
    t.url = target.url;
    t.method = method_name(r.method);
    t.body = r.body;
    t.headers = request_header_lines(r, target.address);
    t.user_agent = r.user_agent;

    const StoreUse store = store_use(r, target.https);
    std::string domain;
    // Domain policy: the stored cookies for the URL's domain come first, and the request's own
    // text is merged over them.
    if (r.cookies == CookiePolicy::Domain) {
        domain = UrlDomain(target.url);
        t.cookie = StoredCookies(ctx.cookies, domain);
        MergeCookies(t.cookie, r.cookie);
    } else if (!blank(r.cookie)) {
        t.cookie = r.cookie;
    }
    if (store.read)
        use_cookie_store(t, ctx.cookies);

    // EachStep limits connecting and each idle gap and leaves the whole-transfer limit unset;
    // otherwise the time-out bounds the whole transfer.
    if (r.timeout_scope == TimeoutScope::EachStep) {
        t.connect_timeout = r.timeout;
        t.idle_timeout = r.timeout;
    } else {
        t.timeout = r.timeout;
    }
    // StayOverHttp follows redirects only when the target is https; Follow always follows them.
    t.follow_redirects = r.redirects == Redirects::Follow ||
                         (r.redirects == Redirects::StayOverHttp && target.https);
    // The largest body accepted depends on the kind of reply the request expects.
    t.max_body_bytes = max_reply_bytes(r.reply_kind);

    platform::TransferResult sent = send_transfer(ctx, t);
    if (!sent.ok) {
        // Any failure other than a time-out leaves the body empty.
        reply.timed_out = sent.error == platform::TransferError::TimedOut;
        if (reply.timed_out)
            reply.body = r.timeout_text;
        return reply;
    }
    reply.ok = true;
    // Received cookies reach the store only after a successful transfer.
    if (store.write)
        keep_received_cookies(ctx.cookies, sent.set_cookies);
    if (r.cookies == CookiePolicy::Domain) {
        // Starts from the cookie text that was sent, merges the reply's cookies over it, and saves
        // the result under the domain.
        reply.cookie = t.cookie;
        MergeCookies(reply.cookie, reply_cookie_list(sent.headers));
        StoreCookies(ctx.cookies, domain, reply.cookie);
    }
    reply.headers = std::move(sent.headers);
    // The body is moved into decoded, which hands it on without copying unless it has to be
    // cleaned as UTF-8.
    reply.body = decoded(std::move(sent.body), r.decoding);
    return reply;
}

}  // namespace tovrel::web
