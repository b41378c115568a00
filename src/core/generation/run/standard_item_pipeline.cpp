#include "core/generation/run/standard_item_pipeline.h"

#include "core/generation/category/category_mapping.h"
#include "core/generation/description/description.h"
#include "core/generation/item/item_details.h"
#include "core/generation/pictures/pictures.h"

namespace tovrel::generation {
namespace {

// Read as all options off when the job carries no snapshot.
const OptionsSnapshot kNoOptions{};

}  // namespace

ItemRecord StandardItemPipeline::process(const ItemJob& job) {
    ItemRecord record;
    const ItemContext item = AcquireItemDetails(job, record);
    if (!job.control.checkpoint())
        return record;
    const std::string category_data = ResolveCategoryProperties(job, item, record);
    if (!job.control.checkpoint())
        return record;
    AcquireDescription(job, item, record);
    if (!job.control.checkpoint())
        return record;
    DownloadPictures(job, item, job.picture_folder,
                     job.options != nullptr ? *job.options : kNoOptions, record);
    if (!job.control.checkpoint())
        return record;
    ConvertMallSaleProperties(category_data, job.options, record);
    return record;
}

}  // namespace tovrel::generation
