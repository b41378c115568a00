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
        !DownloadDescriptionPictures(
            job, picture_folder, FailureHandlingFromSetting(settings.failure_handling), record)) {
        return;
    }
    PictureNamer namer(record.title, record.num_id);
    if (!DownloadMainPictures(job, item, picture_folder, settings.package_variant, namer, record)) {
        return;
    }
    // The sale-property entries follow the variant chosen on the page now, saved or not.
    const PackageVariant sale_variant = ChosenPackageVariant(options.get());
    DownloadSalePropertyPictures(job, item, picture_folder, sale_variant, namer, record);
}

}  // namespace tovrel::generation
