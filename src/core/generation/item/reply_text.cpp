#include "core/generation/item/reply_text.h"

#include <algorithm>

#include "core/generation/item/item_page_fields.h"
#include "core/text/codepage.h"

namespace tovrel::generation {
namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// The charset of the last Content-Type line: after redirects the header block holds one
// block per hop, and the body belongs to the last.
std::string reply_charset(std::string_view headers) {
    const std::string lower = lower_ascii(headers);
    const std::size_t line = lower.rfind("content-type:");
    if (line == std::string::npos)
        return {};
    const std::size_t end = std::min(lower.find('\n', line), lower.size());
    const std::size_t at = lower.find("charset=", line);
    if (at == std::string::npos || at > end)
        return {};
    std::string charset = lower.substr(at + 8, end - at - 8);
    const std::size_t stop = charset.find_first_of(" \t\r;");
    if (stop != std::string::npos)
        charset.resize(stop);
    std::erase(charset, '"');
    return charset;
}

}  // namespace

std::string service_reply_text(std::string_view bytes, std::string_view reply_headers) {
    const std::string charset = reply_charset(reply_headers);
    if (charset == "utf-8" || charset == "utf8") {
        std::string text(bytes);
        std::replace(text.begin(), text.end(), '\0', ' ');
        return text::sanitize_utf8(text);
    }
    return item_page_text(bytes);
}

}  // namespace tovrel::generation
