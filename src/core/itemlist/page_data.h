#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/json_value.h"

// Today's item pages carry their whole data as one JSON object in a script: the 2025 PC page
// as `window.__ICE_APP_CONTEXT__`, the 2019 mobile mall page as `var _DATA_Detail = {…}` and
// `var _DATA_Mdskip = {…}`. Finding those objects in a page, and reading a page in the charset
// it declares, is shared by the list (adding one item) and the run (the item's details).

namespace tovrel::itemlist {

/// The name the 2025 page gives its app context object.
inline constexpr std::string_view kAppContextMarker = "__ICE_APP_CONTEXT__";
/// The name the 2019 mobile page gives its item object.
inline constexpr std::string_view kMobileDetailMarker = "_DATA_Detail";
/// The name the 2019 mobile page gives its live prices and stocks.
inline constexpr std::string_view kMobileLiveMarker = "_DATA_Mdskip";

/// True when a page (text or raw bytes: the names are ASCII) mentions one of today's data
/// objects, whether or not it reads.
bool carries_page_data(std::string_view page);

/// True when a page is today's item page without its data: the element the page mounts its
/// app on, and none of today's data objects (the browser asks the data gateway for them).
bool is_page_shell(std::string_view page);

/// The charset the last Content-Type line of a reply's header block names, lower-case ("" for
/// none): after redirects the block holds one set of lines per hop, and the body is the last's.
std::string header_charset(std::string_view reply_headers);

/// The charset a reply declares, lower-case: the last Content-Type of its header block, else
/// a `<meta charset>` or `<meta … content="…charset=…">` near the top of the page; "" for none.
std::string declared_charset(std::string_view bytes, std::string_view reply_headers);

/// A page's bytes as text in the charset it declares: UTF-8 when it declares UTF-8, else GBK
/// (the marketplace's own, and what a page that declares none is taken to be). NUL bytes
/// become blanks either way.
std::string declared_page_text(std::string_view bytes, std::string_view reply_headers);

/// The first object after a mention of marker that holds the member path `keys`: a script may
/// mention the object (`window.X || {}`) before it assigns it. The first few mentions are
/// tried; nothing when none holds it.
std::optional<text::JsonValue> page_object_holding(std::string_view page, std::string_view marker,
                                                   std::initializer_list<std::string_view> keys);

/// The 2025 page's `res` object (`loaderData.home.data.res` of its app context); nothing when
/// the page carries none.
std::optional<text::JsonValue> app_context_res(std::string_view page);

/// "13800" fen as yuan text: "138"; "12350" gives "123.5", "5" gives "0.05"; "" unless the
/// text is all digits.
std::string yuan_from_fen(std::string_view fen);

/// The price of a `price` object: its priceText when that is one plain number, else its
/// priceMoney in yuan, else the lower end of a priceText range ("1299-1499" gives "1299").
std::string modern_price_text(const text::JsonValue* price);

/// What the list shows of an item whose page carries today's data.
struct PageDataRow {
    std::string id;
    std::string title;
    std::string price;
};

/// The id, title and price of a 2025 `res` object (a page's, or the data gateway's detail
/// data); nothing when it names no title.
std::optional<PageDataRow> res_data_row(const text::JsonValue& res);

/// The id, title and price of a page carrying today's data (the 2025 app context, else the
/// 2019 mobile objects); nothing when the page carries none that reads or names no title.
std::optional<PageDataRow> page_data_row(std::string_view page);

}  // namespace tovrel::itemlist
