#pragma once

#include <optional>
#include <string_view>

// The three collection modes: what kind of address the user gives, and so how it is read.

namespace tovrel::itemlist {

/// What kind of address is in the address box.
enum class CollectMode {
    Item,  ///< "单品": one item page
    List,  ///< "列表": one category page of a shop
    Shop,  ///< "店铺": a shop's home page
};

/// The mode's own text: "单品", "列表" or "店铺".
std::string_view collect_mode_text(CollectMode mode);

/// The mode of a text "单品", "列表" or "店铺"; nothing for any other text.
std::optional<CollectMode> collect_mode_from_text(std::string_view text);

}  // namespace tovrel::itemlist
