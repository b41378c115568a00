#pragma once

#include "core/generation/item_contract.h"

// The picture step of an item: description pictures (when the saved settings ask for them),
// then the main pictures, then the sale-property pictures.

namespace tovrel::generation {

/// Downloads the item's pictures into the job's picture folder: the three description passes
/// when the Settings download flag is on (failures handled as the Settings say), then the main
/// and the sale-property pictures as ".tbi" files listed in the record's picture field.
/// Rewrites description and wireless_desc. Returns early, with what it has, when the run is
/// halted.
void DownloadPictures(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
