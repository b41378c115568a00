#include "core/generation/standard_item_pipeline.h"

namespace tovrel::generation {

ItemRecord StandardItemPipeline::process(const ItemJob& /*job*/) {
    return {};
}

}  // namespace tovrel::generation
