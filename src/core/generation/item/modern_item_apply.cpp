/*
 * Copies a ModernItem into an item's work context. The record fields read from the data are
 * copied, while the item id is taken from the job. The mall flag, pictures, sale values,
 * description address and property list follow, and the food-safety block is built from that list.
 * read_modern_page decides which reader takes a page.
 */
#include "core/generation/item/modern_item_apply.h"

#include <utility>

#include "core/generation/item/food_safety.h"
#include "core/generation/item/item_details.h"
#include "core/generation/item/item_log.h"

namespace tovrel::generation {
namespace {}  // namespace

void apply_modern_item(const ModernItem& item, const ItemJob& job, ItemContext& work) {
    job.log.write(ItemLog::DetailStart, {job.worker, job.row, job.total});
    ItemRecord& record = work.result.record;
    const ItemRecord& read = item.record;
    // The job's id is kept rather than the itemId the data reports.
    record.num_id = job.num_id;
    record.title = read.title;
    record.cid = read.cid;
    record.location_state = read.location_state;
    record.location_city = read.location_city;
    record.price = read.price;
    record.num = read.num;
    record.skuProps = read.skuProps;
    set_constant_fields(record);

    work.from_data = true;
    work.mall = item.mall;
    work.main_pictures = item.main_pictures;
    // Clearing first keeps earlier values from staying in the work. Each key is "pid:vid", so pid
    // "20" and vid "30" give "20:30".
    work.sale_values.clear();
    for (const ModernSaleValue& value : item.sale_values)
        work.sale_values.push_back({value.pid + ":" + value.vid, value.name, value.image});
    work.description_address = item.description_address;
    work.result.category_to_choose = item.category_to_choose;
    // The food-safety entries leave the list for the food block, as from the mobile service.
    work.property_list = item.property_list;
    // The block reads work.mall, so the mall flag has to be set before this line.
    record.foodparame = build_food_safety_block(work.property_list, work.page, work.mall);
}

std::optional<ModernItem> read_modern_page(std::string_view page) {
    // An app-context page that does not read falls through to the 2019 objects. A failed 2019 read
    // gives nothing.
    if (has_app_context(page)) {
        if (std::optional<ModernItem> item = read_app_context_page(page))
            return item;
    }
    if (has_mobile_objects(page))
        return read_mobile_page_2019(page);
    return std::nullopt;
}

}  // namespace tovrel::generation
