#pragma once

#include <string>
#include <string_view>

#include "core/web/http_method.h"
#include "core/web/reply_limits.h"
#include "core/web/web_context.h"

// The two waiting request routines. Both return the reply body as bytes whatever the status
// code, ask for no compression and keep no cached copy. Outputs are written only when asked
// for (a non-null pointer) and only when the request completed.

namespace tovrel::web {

/// What HttpFetchTimed returns when its time-out passes.
inline constexpr std::string_view TimeoutNotice =
    "超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长一些"
    "。";

/// What HttpFetchTimed makes of the reply body before handing it out.
enum class BodyConversion {
    AsReceived,      ///< the bytes as they came
    Utf8,            ///< taken as UTF-8; a byte that does not decode becomes U+FFFD
    Big5Simplified,  ///< decoded from Big5, traditional characters turned simplified
};

/// The arguments of HttpFetch after the address, with their defaults.
struct HttpFetchOptions {
    HttpMethod method = HttpMethod::Get;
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
    bool* timed_out = nullptr;   ///< set to whether the time-out passed before the reply ended
    ReplyKind reply_kind = ReplyKind::Page;  ///< bounds the reply body
};

/// The arguments of HttpFetchTimed after the address, with their defaults.
struct HttpFetchTimedOptions {
    HttpMethod method = HttpMethod::Get;
    std::string proxy;         ///< host:port of an HTTP proxy for http addresses; blank: direct
    std::string header_text;   ///< request lines ending in CR LF; may hold "RefererNo"
    std::string body;          ///< the POST body
    std::string cookie;        ///< sent as "Cookie: " when not empty
    int timeout_seconds = 60;  ///< 0 or less also means 60
    std::string* reply_headers = nullptr;  ///< the raw reply header block
    BodyConversion conversion = BodyConversion::AsReceived;
    std::string* reply_cookies = nullptr;    ///< each cookie set, "name=value;" run together
    bool allow_redirects = true;             ///< https addresses always follow redirects
    ReplyKind reply_kind = ReplyKind::Page;  ///< bounds the reply body
};

/// Fetches an http address and waits for it; empty bytes on failure, time-out or cancel.
std::string HttpFetch(const WebContext& ctx, std::string_view url,
                      const HttpFetchOptions& options = {});

/// Fetches an http or https address; empty bytes for an empty
/// address or a failure, exactly TimeoutNotice when the time-out passes.
std::string HttpFetchTimed(const WebContext& ctx, std::string_view url,
                           const HttpFetchTimedOptions& options = {});

}  // namespace tovrel::web
