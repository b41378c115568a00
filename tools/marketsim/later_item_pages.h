#pragma once

#include <string>

#include "marketsim/item_catalog.h"

// The ordinary item page and the per-SKU stock answer in the marketplace's later (2017–2018)
// form: configuration objects with blank-padded keys, the SKU map on one line opening each SKU
// with its oversold flag, the price only in the price box, and a stock answer of one JSON line
// whose stocks are bare numbers.

namespace tovrel::marketsim {

/// The later ordinary item page in UTF-8 (served as GBK); https_port names the stock service
/// (0: none).
std::string later_ordinary_page_utf8(const SimItem& item, int https_port);

/// The later stock answer in UTF-8: every string in JSON escapes, so its bytes are ASCII.
std::string later_sib_answer_utf8(const SimItem& item);

}  // namespace tovrel::marketsim
