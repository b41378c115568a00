#pragma once

#include <string>

#include "core/generation/item_contract.h"

// The description step of an item: the HTML description (through the page's description script
// for mall items, from the mobile description service for ordinary ones), the wireless
// description and the subtitle, in the form the package carries them.

namespace tovrel::generation {

/// The description step's first log text after the time stamp (DescriptionLog::Start).
std::string description_start_log_line(int worker, int row, int total);

/// Its log text once both descriptions have come (DescriptionLog::Done).
std::string description_done_log_line(int worker, int row, int total);

/// Fills description, wireless_desc and subtitle of the work's record; a failed fetch or a
/// missing marker leaves the field empty. Returns early, with what it has, when the run is
/// halted.
void AcquireDescription(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
