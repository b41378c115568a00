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
    if (!DownloadMainPictures(job, item, picture_folder, settings.version == 4, namer, record)) {
        return;
    }
    // The sale-property entries follow the radio button as it is now, saved or not.
    const bool sale_version4 = options.get().version == VersionChoice::Taobao4;
    DownloadSalePropertyPictures(job, item, picture_folder, sale_version4, namer, record);
}

}  // namespace tovrel::generation
