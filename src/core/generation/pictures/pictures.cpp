/*
 * Runs an item's picture downloads in order and stops at the first pass that reports a halt.
 */
#include "core/generation/pictures/pictures.h"

#include "core/generation/pictures/description_pictures.h"
#include "core/generation/pictures/main_pictures.h"
#include "core/generation/pictures/picture_names.h"

namespace tovrel::generation {

void DownloadPictures(const ItemJob& job, ItemContext& work) {
    const Settings settings = job.options.settings();
    ItemRecord& record = work.result.record;
    const PictureFailureHandling handling =
        failure_handling_from_setting(settings.failure_handling);
    // Description pictures run only when the saved download setting is 1; a false return ends the
    // step before any main picture is named.
    if (settings.download == 1 &&
        !download_pictures_in_description(job, handling, record, settings.import_folder)) {
        return;
    }
    // One namer serves both the main and the sale-property pictures, so its set of used names
    // keeps their names apart.
    PictureNamer namer(record.title, job.num_id);
    if (!download_main_pictures(job, work, settings.package_variant, namer)) {
        return;
    }
    // The sale-property entries follow the variant chosen on the page now, saved or not.
    const PackageVariant sale_variant = chosen_package_variant(job.options.get());
    download_sale_property_pictures(job, work, sale_variant, namer);
}

}  // namespace tovrel::generation
