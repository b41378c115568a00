#pragma once

#include <optional>
#include <string_view>

#include "core/generation/item/modern_item.h"
#include "core/generation/item_contract.h"

// An item read from today's data handed to the item's work, so that the steps after the
// details (category, description, pictures, package) run on it as on an item of the older
// pages.

namespace tovrel::generation {

/// Fills the work's record (title, cid, location, price, num, skuProps, foodparame, num_id and
/// the constant fields) and its work (mall flag, property list, main pictures, sale values,
/// description address, the category-to-choose flag) from an item read from today's data, and
/// logs the detail step's start. The record's num_id is the job's.
void apply_modern_item(const ModernItem& item, const ItemJob& job, ItemContext& work);

/// The item a page carries as today's data object: the 2025 app context, else the 2019 mobile
/// objects; nothing when the page carries neither or it does not read.
std::optional<ModernItem> read_modern_page(std::string_view page);

}  // namespace tovrel::generation
