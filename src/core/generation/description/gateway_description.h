#pragma once

#include "core/generation/item_contract.h"

// The description of an item read from today's data: the data gateway's description answer,
// whose HTML goes the way of every description (quotes doubled, addresses cleaned, pictures
// downloaded by the picture step).

namespace tovrel::generation {

/// True when the work's item is read from today's data: its page carries the app context or
/// the 2019 mobile objects, or is today's page shell whose data the gateway gives.
bool read_from_todays_data(const ItemContext& work);

/// For an item read from today's data: fills description from the gateway's answer (no
/// wireless description, no subtitle) and logs the step's end; a block form in place of the
/// answer makes the item a block page with nothing of it kept. False, with nothing done, for
/// any other item.
bool acquire_todays_description(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
