#include "core/generation/run/standard_item_pipeline.h"

#include <chrono>
#include <utility>

#include "core/generation/category/category_mapping.h"
#include "core/generation/category/mall_sale_conversion.h"
#include "core/generation/description/description.h"
#include "core/generation/item/field_caps.h"
#include "core/generation/item/item_details.h"
#include "core/generation/item/item_failure.h"
#include "core/generation/item/item_log.h"
#include "core/generation/item/item_source.h"
#include "core/generation/pictures/pictures.h"
#include "core/web/endpoints.h"

namespace tovrel::generation {
namespace {

// One step of an item; every step has this shape.
using ItemStep = void (*)(const ItemJob& job, ItemContext& work);

// The details, and why an item without a title gives no row, for the steps after it to log.
void details(const ItemJob& job, ItemContext& work) {
    AcquireItemDetails(job, work);
    // A reason the details gave (the data gateway's answer) is more precise than one guessed
    // from the page.
    if (work.result.record.title.empty() && work.result.reason.empty()) {
        const bool available =
            job.credential != nullptr &&
            item_source_available(job.web.endpoints, job.credential->key, job.credential->secret);
        work.result.reason = item_failure_text(item_failure_of(work, available));
    }
}

// The steps in their order. Between two steps the worker checks the run: a pause waits there,
// a stop ends the item with what it has.
constexpr ItemStep kSteps[] = {details, ResolveCategoryProperties, AcquireDescription,
                               DownloadPictures, ConvertMallSaleProperties};

// After every step, so that a field gone wrong is cut before a later step copies it on.
void cap_fields(const ItemJob& job, ItemRecord& record) {
    for (const CutField& cut : cap_record_fields(record)) {
        job.log.write(ItemLog::FieldCut,
                      {job.worker, job.row, job.total, cut.name, cut.bytes, cut.cap});
    }
}

}  // namespace

ItemResult StandardItemPipeline::process(const ItemJob& run_job) {
    // Every request of the item ends by the item's deadline, so a service that hangs costs
    // one item a bounded time; a stop still cancels at once through the run's token.
    using Clock = std::chrono::steady_clock;
    ItemJob job = run_job;
    job.web.deadline = Clock::now() + web::item_time_limit(job.web.endpoints);

    ItemContext work;
    bool first = true;
    for (const ItemStep step : kSteps) {
        if (!first && !job.control.checkpoint())
            break;
        if (!first && Clock::now() >= job.web.deadline) {
            // Steps are left to do: what the item has so far is not the item, and gives no row.
            work.result.record.title.clear();
            work.result.reason = item_failure_text(ItemFailure::OutOfTime);
            break;
        }
        first = false;
        step(job, work);
        cap_fields(job, work.result.record);
        // A block page holds nothing of the item; the later steps would only ask for more.
        if (work.result.block_page != BlockPage::None)
            break;
    }
    return std::move(work.result);
}

}  // namespace tovrel::generation
