#pragma once

#include <string>
#include <string_view>

namespace tovrel::generation {

/// Takes a marketplace service's reply as program text. The marketplace answers in GBK, so
/// that is the reading unless the reply's Content-Type names UTF-8; NUL bytes become spaces
/// either way, as in a page.
std::string service_reply_text(std::string_view bytes, std::string_view reply_headers);

}  // namespace tovrel::generation
