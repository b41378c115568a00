/*
 * Reads a service reply as UTF-8 text: when its headers name a UTF-8 charset the bytes are kept,
 * with NULs blanked, and passed through sanitize_utf8; otherwise item_page_text reads them.
 */
#include "core/generation/item/reply_text.h"

#include <algorithm>

#include "core/generation/item/item_page_fields.h"
#include "core/itemlist/page_data.h"
#include "core/text/codepage.h"

namespace tovrel::generation {

std::string service_reply_text(std::string_view bytes, std::string_view reply_headers) {
    const std::string charset = itemlist::header_charset(reply_headers);
    if (charset == "utf-8" || charset == "utf8") {
        std::string text(bytes);
        std::replace(text.begin(), text.end(), '\0', ' ');
        return text::sanitize_utf8(text);
    }
    return item_page_text(bytes);
}

}  // namespace tovrel::generation
