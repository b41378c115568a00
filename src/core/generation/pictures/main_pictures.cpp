/*
 * Downloads an item's gallery and sale-property pictures as .tbi files and records each one in the
 * record's picture field. The addresses come from today's data or from the page: the gallery
 * through start and end markers, the sale properties through a pattern. Each picture gets a name
 * from the shared PictureNamer, an entry built from that name and the variant, and a file fetched
 * over HTTP. download_main_pictures empties the picture field, so it must run before
 * download_sale_property_pictures, whose entries are appended after its own.
 */
#include "core/generation/pictures/main_pictures.h"

#include "core/generation/pictures/pictures_log.h"
#include "core/platform/replace_file.h"
#include "core/text/pattern_matcher.h"
#include "core/text/text_between_all.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::generation {
namespace {

// clang-format off
constexpr std::string_view kMallGallery[]     = {"<a href=\"#\"><img src=\"", "_60x60q90.jpg"};
// Each pair is the text before an address and the thumbnail suffix after it; only the text between
// them is taken, so the suffix never reaches the request.
constexpr std::string_view kOrdinaryGallery[] = {"<img data-src=\"", "_50x50.jpg"};
// clang-format on
constexpr std::string_view kSalePropertyPattern =
    "<li data-value=\"(.*?)\".*?>\\s*?<a.*?style=\"background:url\\((.*?jpg)_.*? center "
    "no-repeat;\">";

constexpr std::string_view kPictureExtension = ".tbi";
// Prefixed to the protocol-relative addresses to make a full request.
constexpr std::string_view kHttpScheme = "http:";

std::string decimal(std::size_t value) {
    return std::to_string(value);
}

// A line about the item as a whole: which row of how many.
void log_item(const ItemJob& job, PictureLog kind) {
    job.log.write(kind, {job.worker, job.row, job.total});
}

// Whatever comes back is written, an empty or wrong answer included.
void fetch_to_file(const ItemJob& job, std::string_view address,
                   const std::filesystem::path& file) {
    web::Request request = web::HttpFetchRequest(std::string(kHttpScheme) + std::string(address));
    request.reply_kind = web::ReplyKind::Picture;
    const std::string bytes = web::fetch(job.web, request).body;
    platform::replace_file_contents_unsynced(file, bytes);
    if (job.pictures_written != nullptr) {
        job.pictures_written->push_back(file);
    }
}

std::filesystem::path picture_file(const std::filesystem::path& picture_folder,
                                   const std::string& name) {
    return picture_folder / (name + std::string(kPictureExtension));
}

}  // namespace

std::vector<std::string> main_picture_addresses(std::string_view page, bool mall) {
    const auto& markers = mall ? kMallGallery : kOrdinaryGallery;
    return text::TextBetweenAll(page, markers[0], markers[1]);
}

std::vector<SalePropertyPicture> sale_property_pictures(std::string_view page) {
    text::PatternMatcher matcher;
    matcher.create(kSalePropertyPattern);
    // Matches are numbered from 1, hence k runs from 1 to m; group 1 is the value and group 2 the
    // address.
    const std::size_t m = matcher.search(page);
    std::vector<SalePropertyPicture> out;
    out.reserve(m);
    for (std::size_t k = 1; k <= m; ++k) {
        out.push_back({matcher.sub_match(k, 1), matcher.sub_match(k, 2)});
    }
    return out;
}

std::vector<SalePropertyPicture> data_sale_property_pictures(
    const std::vector<DataSaleValue>& values) {
    std::vector<SalePropertyPicture> out;
    for (const DataSaleValue& value : values) {
        // A value with no picture gives no entry, so the result can be shorter than the values.
        if (!value.picture.empty())
            out.push_back({value.key, value.picture});
    }
    return out;
}

std::string main_picture_entry(std::string_view name, PackageVariant variant,
                               std::size_t position) {
    // For name "ab" at position 0, Taobao4 gives "ab:0:0:|;" and any other variant gives
    // "ab:1:0:|;".
    const std::string_view tag = variant == PackageVariant::Taobao4 ? ":0:" : ":1:";
    return std::string(name) + std::string(tag) + decimal(position) + ":|;";
}

std::string sale_property_picture_entry(std::string_view name, PackageVariant variant,
                                        std::string_view value) {
    // For name "ab" and value "p:v", Taobao4 gives "ab:1:0:p:v|;" and any other variant gives
    // "ab:2:0:p:v|;".
    const std::string_view tag = variant == PackageVariant::Taobao4 ? ":1:0:" : ":2:0:";
    return std::string(name) + std::string(tag) + std::string(value) + "|;";
}

bool download_main_pictures(const ItemJob& job, ItemContext& work, PackageVariant variant,
                            PictureNamer& namer) {
    ItemRecord& record = work.result.record;
    // Cleared so that a repeated call does not stack entries; the sale-property entries added
    // later start from this emptied field.
    record.picture.clear();
    log_item(job, PictureLog::MainStart);
    // Today's data lists its gallery itself; a "~crop,x,y,w,h~" name is fetched as it is, and
    // the file is named by the namer like any other picture, so it is safe and unique.
    const std::vector<std::string> addresses =
        work.from_data ? work.main_pictures : main_picture_addresses(work.page, work.mall);
    const std::size_t m = addresses.size();
    for (std::size_t k = 1; k <= m; ++k) {
        // A halt returns at once; entries and files already written for earlier pictures stay.
        if (!job.control.checkpoint()) {
            return false;
        }
        job.log.write(PictureLog::MainEach, {job.worker, k, m});
        const std::string name = namer.next();
        // Positions are zero-based, so the first picture is entry 0.
        record.picture += main_picture_entry(name, variant, k - 1);
        // The entry is added before the fetch, so it names the file whether or not the download
        // succeeds.
        fetch_to_file(job, addresses[k - 1], picture_file(job.picture_folder, name));
    }
    log_item(job, PictureLog::MainDone);
    return true;
}

bool download_sale_property_pictures(const ItemJob& job, ItemContext& work, PackageVariant variant,
                                     PictureNamer& namer) {
    ItemRecord& record = work.result.record;
    log_item(job, PictureLog::SaleStart);
    const std::vector<SalePropertyPicture> pictures =
        work.from_data ? data_sale_property_pictures(work.sale_values)
                       : sale_property_pictures(work.page);
    const std::size_t m = pictures.size();
    for (std::size_t k = 1; k <= m; ++k) {
        if (!job.control.checkpoint()) {
            return false;
        }
        job.log.write(PictureLog::SaleEach, {job.worker, k, m});
        const std::string name = namer.next();
        record.picture += sale_property_picture_entry(name, variant, pictures[k - 1].value);
        fetch_to_file(job, pictures[k - 1].address, picture_file(job.picture_folder, name));
    }
    log_item(job, PictureLog::SaleDone);
    return true;
}

}  // namespace tovrel::generation
