#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/curl_transfer.h"
#include "core/web/cookie_store.h"
#include "core/web/web_context.h"

// Pieces of the request routine: the transfer every request starts from, turning the cookie
// store into what a transfer's cookie engine starts with and back, and splitting header texts.

namespace tovrel::web {

/// CR LF, the line end of every header text.
inline constexpr std::string_view kCrLf = "\r\n";

/// A transfer that trusts the endpoints' extra authorities and stops on the context's token.
platform::TransferRequest base_transfer(const WebContext& ctx);

/// Performs the transfer the program's polite way: through its proxy and after the turn of the
/// address's host. A cancel during the wait ends it as cancelled.
platform::TransferResult send_transfer(const WebContext& ctx, platform::TransferRequest& transfer);

/// Lets the transfer carry the store's cookies the way a browser would, redirects included.
void use_cookie_store(platform::TransferRequest& transfer, const CookieStore& store);

/// Writes every cookie the replies set into the store, each for the address that set it.
void keep_received_cookies(CookieStore& store,
                           const std::vector<platform::ReceivedCookie>& cookies);

/// The lines of a header text, split at line ends, empty lines left out.
std::vector<std::string> header_text_lines(std::string_view text);

/// The CR LF lines of a raw header block (the last one too when it has no line end).
std::vector<std::string_view> block_lines(std::string_view block);

}  // namespace tovrel::web
