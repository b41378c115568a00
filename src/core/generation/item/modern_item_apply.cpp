#include "core/generation/item/modern_item_apply.h"

#include "core/generation/item/item_log.h"

namespace tovrel::generation {

void apply_modern_item(const ModernItem& item, const ItemJob& job, ItemContext& work) {
    work.result.record = item.record;
    work.result.record.num_id = job.num_id;
    work.mall = item.mall;
    work.property_list = item.property_list;
    job.log.write(ItemLog::DetailStart, {job.worker, job.row, job.total});
}

}  // namespace tovrel::generation
