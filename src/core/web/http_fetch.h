#pragma once

#include <string>
#include <string_view>

#include "core/web/web_context.h"

// The two waiting request routines. Both return the reply body as bytes whatever the status
// code, ask for no compression and keep no cached copy. Outputs are written only when asked
// for (a non-null pointer) and only when the request completed.

namespace tovrel::web {

/// What HttpFetchTimed returns when its time-out passes.
inline constexpr std::string_view TimeoutNotice =
    "超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长一些"
    "。";

/// The arguments of HttpFetch after the address, with their defaults.
struct HttpFetchOptions {
    std::string method;  ///< "" or "GET" (any case) sends a GET, "POST" a POST; others nothing
    std::string body;    ///< the POST body
    std::string cookie;  ///< sent as "Cookie: " when not blank; then the store is left alone
    std::string* reply_cookies = nullptr;  ///< name=value pairs the reply set, joined by "; "
    std::string proxy;                     ///< host:port of an HTTP proxy; blank: direct
    int timeout_seconds = 0;               ///< 0 (or less) means 90
    std::string header_lines;              ///< extra request lines, each ending in CR LF
    std::string user;                      ///< server authentication
    std::string password;
    std::string* reply_headers = nullptr;  ///< the raw reply header block
    bool store_cookies = false;  ///< use the cookie store even when a cookie text is given
};

/// The arguments of HttpFetchTimed after the address, with their defaults.
struct HttpFetchTimedOptions {
    int method = 0;            ///< 1 sends a POST, anything else a GET
    std::string proxy;         ///< host:port of an HTTP proxy for http addresses; blank: direct
    std::string header_text;   ///< request lines ending in CR LF; may hold "RefererNo"
    std::string body;          ///< the POST body
    std::string cookie;        ///< sent as "Cookie: " when not empty
    int timeout_seconds = 60;  ///< 0 or less also means 60
    std::string* reply_headers = nullptr;  ///< the raw reply header block
    int conversion = 0;  ///< 1: take the body as UTF-8; 2: Big5, traditional to simplified
    std::string* reply_cookies = nullptr;  ///< each cookie set, "name=value;" run together
    bool allow_redirects = true;           ///< https addresses always follow redirects
};

/// Fetches an http address and waits for it; empty bytes on failure, time-out, cancel or an
/// unknown method.
std::string HttpFetch(const WebContext& ctx, std::string_view url,
                      const HttpFetchOptions& options = {});

/// Fetches an http or https address; empty bytes for an empty
/// address or a failure, exactly TimeoutNotice when the time-out passes.
std::string HttpFetchTimed(const WebContext& ctx, std::string_view url,
                           const HttpFetchTimedOptions& options = {});

}  // namespace tovrel::web
