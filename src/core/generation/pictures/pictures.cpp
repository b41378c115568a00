#include "core/generation/pictures/pictures.h"

#include "core/generation/pictures/description_pictures.h"
#include "core/generation/pictures/main_pictures.h"
#include "core/generation/pictures/picture_names.h"

namespace tovrel::generation {

void DownloadPictures(const ItemJob& job, const ItemContext& item,
                      const std::filesystem::path& picture_folder, const OptionsSnapshot& options,
                      ItemRecord& record) {
    const Settings settings = options.settings();
    if (settings.download == 1 &&
        !download_pictures_in_description(job, picture_folder,
                                          failure_handling_from_setting(settings.failure_handling),
                                          record, settings.import_folder)) {
        return;
    }
    PictureNamer namer(record.title, record.num_id);
    if (!download_main_pictures(job, item, picture_folder, settings.package_variant, namer,
                                record)) {
        return;
    }
    // The sale-property entries follow the variant chosen on the page now, saved or not.
    const PackageVariant sale_variant = chosen_package_variant(options.get());
    download_sale_property_pictures(job, item, picture_folder, sale_variant, namer, record);
}

}  // namespace tovrel::generation
