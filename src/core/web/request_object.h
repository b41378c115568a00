#pragma once

#include <string>
#include <string_view>

#include "core/web/http_method.h"
#include "core/web/reply_limits.h"
#include "core/web/web_context.h"

// The two synchronous request routines that stand where a scriptable HTTP request object
// served: they run on the calling thread with per-step time-outs (connecting, and the longest
// silence while receiving). Both return the reply body as bytes whatever the status code.
// Outputs are written only when asked for and only when the request completed.

namespace tovrel::web {

/// The arguments of HttpFetchCom after the address, with their defaults.
struct HttpFetchComOptions {
    HttpMethod method = HttpMethod::Get;
    std::string body;
    std::string cookie;                    ///< sent as "Cookie" when not empty
    std::string* reply_cookies = nullptr;  ///< name=value pairs the reply set, joined by "; "
    std::string proxy;                     ///< host:port of an HTTP proxy; "" direct
    int timeout_seconds = 0;               ///< 0 (or less) means 15
    std::string proxy_user;
    std::string proxy_password;
    std::string referer;                     ///< "" means the address itself
    ReplyKind reply_kind = ReplyKind::Page;  ///< bounds the reply body
};

/// Which time-outs ShopPageFetch gives each step of its request.
enum class ShopPageTimeouts {
    Given,      ///< timeout_seconds each
    ObjectOwn,  ///< the request object's own, longer ones (30 s); timeout_seconds is not read
};

/// The arguments of ShopPageFetch after the address, with their defaults.
struct ShopPageFetchOptions {
    HttpMethod method = HttpMethod::Get;
    std::string body;               ///< body text
    std::string* cookie = nullptr;  ///< in and out: merged with the stored cookies, returned merged
    std::string* reply_cookies = nullptr;     ///< "name=value; " for each cookie the reply set
    std::string header_text;                  ///< "" sends the default block
    std::string* redirect_address = nullptr;  ///< the reply's Location, when it has one
    bool no_redirect = false;                 ///< do not follow redirects
    ShopPageTimeouts timeouts = ShopPageTimeouts::Given;
    int timeout_seconds = 0;               ///< 0 (or less) means 15
    std::string* reply_headers = nullptr;  ///< the raw reply header block
    std::string body_bytes;                ///< sent instead of the body text when not empty
    std::string proxy;                     ///< host:port of an HTTP proxy; "" direct
    std::string proxy_user;
    std::string proxy_password;
    ReplyKind reply_kind = ReplyKind::Page;  ///< bounds the reply body
};

/// Fetches an address with the request object's default headers; empty bytes on failure.
std::string HttpFetchCom(const WebContext& ctx, std::string_view url,
                         const HttpFetchComOptions& options = {});

/// Fetches a shop, category or item page carrying the cookies stored for the address's
/// registrable domain, and stores the cookies the reply sets there; empty bytes on failure.
std::string ShopPageFetch(const WebContext& ctx, std::string_view url,
                          const ShopPageFetchOptions& options = {});

}  // namespace tovrel::web
