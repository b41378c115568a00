#include "core/generation/pictures/description_pictures.h"

#include <system_error>

#include "core/generation/pictures/import_folder.h"
#include "core/generation/pictures/picture_names.h"
#include "core/generation/pictures/picture_type.h"
#include "core/generation/pictures/pictures_log.h"
#include "core/platform/replace_file.h"
#include "core/text/literal_replace.h"
#include "core/text/pattern_matcher.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::generation {
namespace {

// How the reference to the local file is written in place of the address.
enum class Reference { file_url, Path };

struct DescriptionPass {
    std::string ItemRecord::*field;
    std::string_view pattern;  // group 1: the address after "http://"
    Reference reference;
    bool log_second_failure;
};

// clang-format off
const DescriptionPass kDescriptionPasses[] = {
    {&ItemRecord::description,   "<IMG .*?src=\"\"http://(.*?)\".*?>",   Reference::file_url, false},
    {&ItemRecord::wireless_desc, "\\<img\\>http://(.*?)\\<\\/img\\>",    Reference::Path,    false},
    {&ItemRecord::description,   "background=\"\"http://(.*?)\"\"",      Reference::file_url, true},
};
// clang-format on

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kEntityRest = "amp;";
constexpr std::size_t kLongestKnownName = 20;

// A line about match i of the n in a field of the item.
void log_picture(const ItemJob& job, PictureLog kind, std::size_t i, std::size_t n) {
    job.log.write(kind, {job.worker, job.row, job.total, i, n});
}

// The reference to the file: on this system, or, with an import folder, where the file will lie
// on the PC that imports the package.
std::string reference_to(const std::filesystem::path& file, Reference reference,
                         const std::filesystem::path& picture_folder,
                         std::string_view import_folder) {
    if (reference == Reference::file_url) {
        return import_folder.empty() ? file_url(file)
                                     : imported_file_url(import_folder, picture_folder, file);
    }
    const std::string path =
        import_folder.empty() ? file.string() : imported_path(import_folder, picture_folder, file);
    // The field carries its quotes doubled; so must the path written into it.
    return text::replace_every(path, "\"", "\"\"");
}

// One pass over one field.
bool run_pass(const ItemJob& job, const DescriptionPass& pass, PictureFailureHandling handling,
              std::string_view import_folder, ItemRecord& record) {
    const std::filesystem::path& picture_folder = job.picture_folder;
    std::string& field = record.*pass.field;
    text::PatternMatcher matcher;
    matcher.create(pass.pattern);
    const std::size_t n = matcher.search(field);
    if (n == 0) {
        return true;
    }
    const std::filesystem::path folder = title_folder(picture_folder, record.title);
    std::error_code ignored;
    // A folder that cannot be made lets the writes fail; the references are written all the same.
    std::filesystem::create_directories(folder, ignored);

    for (std::size_t i = 1; i <= n; ++i) {
        if (!job.control.checkpoint()) {
            return false;
        }
        const std::string address = matcher.sub_match(i, 1);
        const std::string remote = std::string(kHttp) + address;
        log_picture(job, PictureLog::Downloading, i, n);
        if (address.empty()) {
            // "http://" alone names no picture; removing it would strip the scheme from every
            // other address in the field.
            continue;
        }
        DescriptionPicture picture = fetch_description_picture(job.web, address);
        bool failed = is_failed_picture(picture.bytes);
        if (failed && handling == PictureFailureHandling::RetryDelete) {
            log_picture(job, PictureLog::Retrying, i, n);
            picture = fetch_description_picture(job.web, address);
            failed = is_failed_picture(picture.bytes);
            if (failed && pass.log_second_failure) {
                log_picture(job, PictureLog::RetryFailed, i, n);
            }
        }
        if (!failed) {
            const std::filesystem::path file = folder / picture.name;
            field = text::replace_every_ignore_case(
                field, remote, reference_to(file, pass.reference, picture_folder, import_folder));
            platform::replace_file_contents_unsynced(file, picture.bytes);
            if (job.pictures_written != nullptr) {
                job.pictures_written->push_back(file);
            }
            continue;
        }
        if (handling == PictureFailureHandling::Keep) {
            continue;
        }
        field = text::replace_every_ignore_case(field, remote, "");
        if (handling == PictureFailureHandling::Delete) {
            log_picture(job, PictureLog::Deleted, i, n);
        }
    }
    return true;
}

}  // namespace

PictureFailureHandling failure_handling_from_setting(int value) {
    switch (value) {
        case 2:
            return PictureFailureHandling::Delete;
        case 3:
            return PictureFailureHandling::RetryDelete;
        default:
            return PictureFailureHandling::Keep;
    }
}

DescriptionPicture fetch_description_picture(const web::WebContext& web, std::string_view address) {
    const std::string request = std::string(kHttp) + text::replace_every(address, kEntityRest, "");
    DescriptionPicture picture;
    web::Request first = web::HttpFetchComRequest(request);
    first.reply_kind = web::ReplyKind::Picture;
    picture.bytes = web::fetch(web, first).body;
    picture.name = description_picture_name(address, picture.bytes);
    if (picture.name.size() > kLongestKnownName) {
        web::Request again = web::HttpFetchRequest(request);
        again.reply_kind = web::ReplyKind::Picture;
        picture.bytes = web::fetch(web, again).body;
        picture.name = description_picture_name(address, picture.bytes);
    }
    return picture;
}

bool download_pictures_in_description(const ItemJob& job, PictureFailureHandling handling,
                                      ItemRecord& record, std::string_view import_folder) {
    for (const DescriptionPass& pass : kDescriptionPasses) {
        if (!run_pass(job, pass, handling, import_folder, record)) {
            return false;
        }
    }
    return true;
}

}  // namespace tovrel::generation
