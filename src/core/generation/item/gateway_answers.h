#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/generation/item/modern_item.h"

// The item data in the data gateway's successful answers.

namespace tovrel::generation {

/// The item of a `mtop.taobao.pcdetail.data.get` answer (its data is a 2025 `res`); nothing
/// unless the answer is a success that reads.
std::optional<ModernItem> read_pcdetail_answer(std::string_view answer);

/// The item of a `mtop.taobao.detail.getdetail` 6.0 answer: the data for the item and its SKUs,
/// `apiStack[0].value` (a JSON text) for live prices, stocks and the shipping place, never the
/// placeholder `mockData`. Nothing unless the answer is a success that reads.
std::optional<ModernItem> read_getdetail_answer(std::string_view answer);

/// The HTML description of a `mtop.taobao.detail.getdesc` 6.0 answer (`data.pcDescContent`);
/// "" unless the answer is a success that holds one.
std::string getdesc_description(std::string_view answer);

}  // namespace tovrel::generation
