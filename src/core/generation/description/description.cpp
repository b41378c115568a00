#include "core/generation/description/description.h"

#include "core/generation/description/description_log.h"
#include "core/generation/description/description_texts.h"
#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/reply_text.h"
#include "core/web/http_fetch.h"

namespace tovrel::generation {
namespace {

// The description services answer as marketplace pages do, in GBK; a reply whose
// Content-Type names UTF-8 is read as UTF-8.
std::string fetch_text(const ItemJob& job, const std::string& address) {
    std::string headers;
    web::HttpFetchOptions options;
    options.reply_headers = &headers;
    const std::string bytes = web::HttpFetch(job.web, address, options);
    return service_reply_text(bytes, headers);
}

std::string fetch_mall_description(const ItemJob& job, std::string_view page) {
    return mall_description(fetch_text(job, mall_description_address(page)));
}

std::string fetch_ordinary_description(const ItemJob& job) {
    return ordinary_description(
        fetch_text(job, mobile_description_address(job.web.endpoints.MobileDetailHost, job.id)));
}

}  // namespace

std::string description_start_log_line(int worker, int row, int total) {
    return log_text(DescriptionLog::Start, {worker, row, total});
}

std::string description_done_log_line(int worker, int row, int total) {
    return log_text(DescriptionLog::Done, {worker, row, total});
}

void AcquireDescription(const ItemJob& job, const ItemContext& item, ItemRecord& record) {
    job.log.write(DescriptionLog::Start, {job.worker, job.row, job.total});
    if (!job.control.checkpoint()) {
        return;
    }
    std::string description;
    if (item.mall) {
        record.subtitle = mall_subtitle(item.page);
        description = fetch_mall_description(job, item.page);
    } else {
        record.subtitle = ordinary_subtitle(item.page);
        description = fetch_ordinary_description(job);
    }
    record.description = double_quotes(description);

    if (!job.control.checkpoint()) {
        return;
    }
    const std::string address =
        wireless_description_address(job.web.endpoints.MobileDetailHost, job.id);
    record.wireless_desc = wireless_description(fetch_text(job, address));
    job.log.write(DescriptionLog::Done, {job.worker, job.row, job.total});

    record.description = clean_description_addresses(record.description);
    record.wireless_desc = clean_wireless_addresses(record.wireless_desc);
}

}  // namespace tovrel::generation
