#pragma once

#include <string>
#include <string_view>

#include "marketsim/modern_catalog.h"

// Today's answers for one item, shaped on the real captures piece by piece: the 2025 `res`
// object, the PC page that carries it as its app context, the 2019 mobile page with its
// `_DATA_Detail` and `_DATA_Mdskip`, the gateway's detail and description answers. All UTF-8;
// pictures are named on `picture_host` ("host:port" of the plain listener).

namespace tovrel::marketsim {

/// The 2025 `res` object of a PC item (compact JSON, the capture's key order).
std::string modern_res_json(const ModernSimItem& item, std::string_view picture_host);

/// The PC item page (UTF-8, charset declared in a meta element) whose script assigns the app
/// context, `window.__ICE_APP_CONTEXT__`, with the `res` at loaderData.home.data.res. The
/// title element ends in "-淘宝网" as on real pages.
std::string modern_pc_page(const ModernSimItem& item, std::string_view picture_host);

/// The 2019 mobile detail object (`_DATA_Detail`, and the getdetail answer's data without its
/// live part): item, seller, props, skuBase and the placeholder mock (stock 100 per SKU, the
/// list price) that no reader may take.
std::string mobile_detail_json(const ModernSimItem& item, std::string_view picture_host);

/// The 2019 live object (`_DATA_Mdskip`, and the getdetail answer's apiStack value): delivery,
/// price, skuBase, skuCore with the real prices and stocks.
std::string mobile_live_json(const ModernSimItem& item, std::string_view picture_host);

/// The 2019 mobile mall page: `var _DATA_Detail = {…};` and `var _DATA_Mdskip = {…};`.
std::string modern_mobile_page(const ModernSimItem& item, std::string_view picture_host);

/// The PC item page as it comes before the browser renders it: the app's mount point and its
/// script, no data.
std::string modern_pc_shell_page(const ModernSimItem& item);

/// The page of any form, as the item sources serve it.
std::string modern_item_page(const ModernSimItem& item, std::string_view picture_host);

/// The gateway's `mtop.taobao.pcdetail.data.get` answer (keys api, data, ret, v).
std::string pcdetail_answer(const ModernSimItem& item, std::string_view picture_host);

/// The gateway's `mtop.taobao.detail.getdetail` 6.0 answer as 2019 gave it: "api":"wdetail",
/// apiStack[0].value the live object as a JSON text, mockData a JSON text too.
std::string getdetail_answer(const ModernSimItem& item, std::string_view picture_host);

/// The gateway's `mtop.taobao.detail.getdesc` 6.0 answer: pcDescContent (HTML with sized
/// pictures), itemProperties, anchors.
std::string getdesc_answer(const ModernSimItem& item, std::string_view picture_host);

/// A JSON string: the text in quotes, quotes and backslashes escaped.
std::string json_quoted(std::string_view utf8);

}  // namespace tovrel::marketsim
