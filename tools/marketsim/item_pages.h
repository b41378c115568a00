#pragma once

#include <string>
#include <string_view>

#include "marketsim/item_catalog.h"

// The texts the simulator serves for an item: its detail page (GBK, CR LF, long one-line
// scripts, as the marketplace serves it), the per-SKU stock answer (GBK), the mobile detail
// answer (UTF-8 JSON) and the open platform's XML answer.

namespace tovrel::marketsim {

/// Where the per-SKU stock service of an ordinary page lives (path on the https listener).
inline constexpr std::string_view kSibServicePath = "/service/getData/1/p1/item/detail/sib.htm";
/// The stock service's default path, used when a page names no address of its own.
inline constexpr std::string_view kSibDefaultPath = "/json/sib.htm";

/// Which generation of the marketplace's pages the simulator serves: the classic pages, or the
/// later (2017–2018) ordinary pages and stock answers (mall pages are the same in both).
enum class PageGeneration { Classic, Later };

/// UTF-8 text as GBK bytes (characters GBK lacks become "?").
std::string to_gbk(std::string_view utf8);

/// The item page in UTF-8; https_port names the stock service in ordinary pages (0: none).
std::string item_page_utf8(const SimItem& item, int https_port,
                           PageGeneration generation = PageGeneration::Classic);

/// The per-SKU stock answer in UTF-8 (served as GBK).
std::string sib_answer_utf8(const SimItem& item,
                            PageGeneration generation = PageGeneration::Classic);

/// The mobile detail answer (UTF-8 JSON).
std::string mobile_detail_json(const SimItem& item);

/// The open platform's taobao.item.get answer (XML).
std::string open_platform_xml(const SimItem& item);

}  // namespace tovrel::marketsim
