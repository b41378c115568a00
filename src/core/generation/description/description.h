#pragma once

#include <string>

#include "core/generation/item/item_details.h"
#include "core/generation/item_record.h"
#include "core/generation/run/item_pipeline.h"

// The description step of an item: the HTML description (through the page's description script
// for mall items, from the mobile description service for ordinary ones), the wireless
// description and the subtitle, in the form the package carries them.

namespace tovrel::generation {

/// The description step's first log text after the time stamp (DescriptionLog::Start).
std::string description_start_log_line(int worker, int row, int total);

/// Its log text once both descriptions have come (DescriptionLog::Done).
std::string description_done_log_line(int worker, int row, int total);

/// Fills description, wireless_desc and subtitle of the record; a failed fetch or a missing
/// marker leaves the field empty. Returns early, with what it has, when the run is halted.
void AcquireDescription(const ItemJob& job, const ItemContext& item, ItemRecord& record);

}  // namespace tovrel::generation
