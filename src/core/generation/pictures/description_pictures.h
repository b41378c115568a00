#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/generation/item_contract.h"
#include "core/generation/item_record.h"

// The description pictures of an item: every picture address in the description and the
// wireless description is downloaded into the item's title folder and replaced by a reference
// to the local file; a failed download is kept, removed, or tried once more, as the failure
// handling says.

namespace tovrel::generation {

/// What happens to a description picture whose download failed (the failure-handling list).
enum class PictureFailureHandling {
    Keep = 1,    ///< "保持不变": the remote address stays
    Delete = 2,  ///< "删除图片": the address is removed
    RetryDelete = 3,  ///< "重新下载 仍失败删除": downloaded once more, removed if that fails too
};

/// The handling for a Settings value: 2 and 3 as they are, anything else (0 included) Keep.
PictureFailureHandling failure_handling_from_setting(int value);

/// The bytes of one description picture and the file name they give.
struct DescriptionPicture {
    std::string bytes;
    std::string name;
};

/// Downloads the picture at "http://" + address ("amp;" removed from the request only): with
/// the request object first, and once more with HttpFetch when the name comes out longer than
/// 20 characters.
DescriptionPicture fetch_description_picture(const web::WebContext& web, std::string_view address);

/// Runs the three description passes over the record (pictures in the description, in the
/// wireless description, table backgrounds), writing the pictures into the item's title folder
/// below the job's picture folder. The references name the local files, or, given an import
/// folder (see import_folder.h), the files as they will lie on the importing PC. False when the
/// run was halted part-way.
bool download_pictures_in_description(const ItemJob& job, PictureFailureHandling handling,
                                      ItemRecord& record, std::string_view import_folder = {});

}  // namespace tovrel::generation
