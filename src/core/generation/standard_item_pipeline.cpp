#include "core/generation/standard_item_pipeline.h"

#include "core/generation/item_details.h"

namespace tovrel::generation {

ItemRecord StandardItemPipeline::process(const ItemJob& job) {
    ItemRecord record;
    const ItemContext item = AcquireItemDetails(job, record);
    (void)item;  // the page, mall flag and property list feed the later steps
    return record;
}

}  // namespace tovrel::generation
