/*
 * Turns item page bytes into text and pulls an item's id, title and price out of the JSON objects
 * today's pages embed in their scripts. The charset comes from the last Content-Type header line,
 * else from a meta tag in the first 4096 bytes. "utf-8" or "utf8" decodes as UTF-8 and anything
 * else as GBK. page_data_row tries the app context's res object first, then the mobile detail
 * object paired with the mobile live object for prices; both end in row_of, which needs a
 * non-empty title. Prices prefer a plain priceText, then priceMoney converted from fen, then the
 * lower end of a priceText range.
 */
#include "core/itemlist/page_data.h"

#include <algorithm>
#include <cctype>

#include "core/text/codepage.h"
#include "core/text/markers.h"
#include "core/text/split.h"

namespace tovrel::itemlist {
namespace {

using text::JsonValue;

// A page declares its charset near its top; a mention further down is page content.
constexpr std::size_t kMetaReach = 4096;
// Scripts may name an object a few times before the one that assigns it.
constexpr int kMentionsTried = 8;
// The element today's item pages mount their app on; a page rendered on the server carries its
// data beside it, a shell only the element.
constexpr std::string_view kAppMountPoint = "id=\"ice-container\"";

// Only A to Z are folded, so multibyte GBK or UTF-8 bytes pass unchanged and every position in the
// result matches the same position in the input.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// The charset named after "charset=" at `at` in lower-case text, up to its end.
std::string charset_at(std::string_view lower, std::size_t at) {
    // The 8 steps past "charset=". Quotes and blanks after it are skipped, and the name ends at
    // the first byte that is not a letter, digit, '-' or '_', so `charset="gbk">` gives "gbk".
    std::size_t from = at + 8;
    while (from < lower.size() && (lower[from] == '"' || lower[from] == '\'' || lower[from] == ' '))
        ++from;
    std::size_t end = from;
    while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) != 0 ||
                                  lower[end] == '-' || lower[end] == '_'))
        ++end;
    return std::string(lower.substr(from, end - from));
}

std::string meta_charset(std::string_view bytes) {
    const std::string lower = lower_ascii(bytes.substr(0, std::min(bytes.size(), kMetaReach)));
    for (std::size_t meta = lower.find("<meta"); meta != std::string::npos;
         meta = lower.find("<meta", meta + 5)) {
        // A "charset=" counts only inside the same tag, before its '>'. A tag cut off by the
        // 4096-byte reach, with no '>', still counts.
        const std::size_t close = lower.find('>', meta);
        const std::size_t at = lower.find("charset=", meta);
        if (at != std::string::npos && (close == std::string::npos || at < close))
            return charset_at(lower, at);
    }
    return {};
}

bool is_utf8(std::string_view charset) {
    return charset == "utf-8" || charset == "utf8";
}

bool plain_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// One plain decimal number: digits with at most one point between digits.
bool plain_number(std::string_view text) {
    // Only the first point splits the text, so "1.2.3" fails because "2.3" is not all digits. ".5"
    // and "5." fail too, since both sides must be non-empty.
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return plain_digits(text);
    return plain_digits(text.substr(0, point)) && plain_digits(text.substr(point + 1));
}

std::optional<PageDataRow> row_of(const JsonValue* item, const JsonValue* whole_price,
                                  const JsonValue* shown_price) {
    if (item == nullptr)
        return std::nullopt;
    PageDataRow row;
    row.title = std::string(text::trim(JsonValue::text_of(item->find("title"))));
    // The title is trimmed first, so a title of blanks alone also gives no row, even when an id
    // and a price are present.
    if (row.title.empty())
        return std::nullopt;
    row.id = JsonValue::text_of(item->find("itemId"));
    // The whole price from the sku data wins; the shown price is read only when the whole price
    // gives "".
    row.price = modern_price_text(whole_price);
    if (row.price.empty())
        row.price = modern_price_text(shown_price);
    return row;
}

}  // namespace

std::string header_charset(std::string_view reply_headers) {
    const std::string lower = lower_ascii(reply_headers);
    // rfind picks the last Content-Type line, which after redirects belongs to the final hop.
    const std::size_t line = lower.rfind("content-type:");
    if (line == std::string::npos)
        return {};
    // find gives npos when the line is the block's last, and min turns that into the text's end.
    const std::size_t end = std::min(lower.find('\n', line), lower.size());
    const std::size_t at = lower.find("charset=", line);
    if (at == std::string::npos || at > end)
        return {};
    // The view is cut at the line's end, so charset_at cannot run on into the next header line.
    return charset_at(std::string_view(lower).substr(0, end), at);
}

bool carries_page_data(std::string_view page) {
    return page.find(kAppContextMarker) != std::string_view::npos ||
           page.find(kMobileDetailMarker) != std::string_view::npos;
}

bool is_page_shell(std::string_view page) {
    return page.find(kAppMountPoint) != std::string_view::npos && !carries_page_data(page);
}

std::string declared_charset(std::string_view bytes, std::string_view reply_headers) {
    std::string charset = header_charset(reply_headers);
    return charset.empty() ? meta_charset(bytes) : charset;
}

std::string declared_page_text(std::string_view bytes, std::string_view reply_headers) {
    std::string text(bytes);
    // NULs become blanks before either decoder runs, while the charset is still judged on the
    // untouched bytes.
    std::replace(text.begin(), text.end(), '\0', ' ');
    if (is_utf8(declared_charset(bytes, reply_headers)))
        return text::sanitize_utf8(text);
    return text::GbkToUtf8(text);
}

std::optional<JsonValue> page_object_holding(std::string_view page, std::string_view marker,
                                             std::initializer_list<std::string_view> keys) {
    std::size_t from = 0;
    // At most kMentionsTried mentions are looked at. Each failed one resumes the search just past
    // its marker, so no mention is parsed twice.
    for (int tried = 0; tried < kMentionsTried; ++tried) {
        const std::size_t at = page.find(marker, from);
        if (at == std::string_view::npos)
            return std::nullopt;
        std::optional<JsonValue> object = text::json_object_after(page.substr(at), marker);
        if (object && object->path(keys) != nullptr)
            return object;
        from = at + marker.size();
    }
    return std::nullopt;
}

std::optional<JsonValue> app_context_res(std::string_view page) {
    std::optional<JsonValue> context =
        page_object_holding(page, kAppContextMarker, {"loaderData", "home", "data", "res"});
    if (!context)
        return std::nullopt;
    // The path is walked again on the found object to reach res itself, which is then copied out.
    const JsonValue* res = context->path({"loaderData", "home", "data", "res"});
    return res != nullptr ? std::optional<JsonValue>(*res) : std::nullopt;
}

std::string yuan_from_fen(std::string_view fen) {
    if (!plain_digits(fen))
        return {};
    // Worked through: "0012350" loses its leading zeros to "12350", giving yuan "123" and cents
    // "50", whose trailing zero goes, so the result is "123.5". "0" erases to "", is padded to
    // "000" and gives "0".
    std::string digits(fen);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    std::string yuan = digits.substr(0, digits.size() - 2);
    std::string cents = digits.substr(digits.size() - 2);
    while (!cents.empty() && cents.back() == '0')
        cents.pop_back();
    return cents.empty() ? yuan : yuan + "." + cents;
}

std::string modern_price_text(const JsonValue* price) {
    if (price == nullptr)
        return {};
    const std::string shown = JsonValue::text_of(price->find("priceText"));
    if (plain_number(shown))
        return shown;
    const std::string from_fen = yuan_from_fen(JsonValue::text_of(price->find("priceMoney")));
    if (!from_fen.empty())
        return from_fen;
    // Trimming keeps blanks around the dash from spoiling plain_number. A priceText whose part
    // before the dash is no plain number gives "".
    const std::string low(text::trim(text::TextBefore(shown, "-")));
    return plain_number(low) ? low : std::string();
}

std::optional<PageDataRow> res_data_row(const JsonValue& res) {
    // The sku entry keyed "0" gives the whole price, and componentsVO.priceVO the shown one.
    return row_of(res.find("item"), res.path({"skuCore", "sku2info", "0", "price"}),
                  res.path({"componentsVO", "priceVO", "price"}));
}

std::optional<PageDataRow> page_data_row(std::string_view page) {
    if (const std::optional<JsonValue> res = app_context_res(page))
        return res_data_row(*res);
    const std::optional<JsonValue> detail =
        page_object_holding(page, kMobileDetailMarker, {"item"});
    if (!detail)
        return std::nullopt;
    // Prices and stocks live in the live object; the detail's mock price is a list price.
    const std::optional<JsonValue> live = page_object_holding(page, kMobileLiveMarker, {"skuCore"});
    // Without a live object both prices are null, and the row comes back with an empty price.
    const JsonValue* whole = live ? live->path({"skuCore", "sku2info", "0", "price"}) : nullptr;
    const JsonValue* shown = live ? live->path({"price", "price"}) : nullptr;
    return row_of(detail->find("item"), whole, shown);
}

}  // namespace tovrel::itemlist
