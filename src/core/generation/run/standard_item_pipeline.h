#pragma once

#include "core/generation/item_contract.h"

namespace tovrel::generation {

/// The item steps of a real run, in order: item details (with the item source), category
/// mapping, descriptions, pictures, mall sale properties.
class StandardItemPipeline : public ItemPipeline {
public:
    /// Runs the steps for one item.
    ItemResult process(const ItemJob& job) override;
};

}  // namespace tovrel::generation
