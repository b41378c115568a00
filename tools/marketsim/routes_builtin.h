#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "marketsim/http_types.h"

namespace tovrel::marketsim {

class Server;

/// Adds the test routes (/echo, /set-cookie, /slow, /redirect, /redirect-chain, /large,
/// /status, /gbk, /big5, /ua) on both listeners.
void add_builtin_routes(Server& server);

/// The text /echo answers: "method", "scheme", "path", "query", one "header" line per header,
/// then "body <length>" and the body bytes.
std::string echo_text(const Request& request);

/// Byte `offset` of a /large body.
char large_body_byte(std::uint64_t offset);

/// The GBK bytes /gbk serves.
std::string_view gbk_page_bytes();
/// The same page in UTF-8.
std::string_view gbk_page_utf8();
/// The Big5 bytes /big5 serves (traditional characters).
std::string_view big5_text_bytes();
/// The same text in UTF-8, traditional characters.
std::string_view big5_text_utf8();
/// The same text in UTF-8 with traditional characters mapped to simplified ones.
std::string_view big5_text_simplified_utf8();

}  // namespace tovrel::marketsim
