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
    return ServiceReplyText(bytes, headers);
}

std::string mall_description(const ItemJob& job, std::string_view page) {
    return MallDescription(fetch_text(job, MallDescriptionAddress(page)));
}

std::string ordinary_description(const ItemJob& job) {
    return OrdinaryDescription(
        fetch_text(job, MobileDescriptionAddress(job.web.endpoints.MobileDetailHost, job.id)));
}

}  // namespace

std::string DescriptionStartLogLine(int worker, int row, int total) {
    return log_text(DescriptionLog::Start, {worker, row, total});
}

std::string DescriptionDoneLogLine(int worker, int row, int total) {
    return log_text(DescriptionLog::Done, {worker, row, total});
}

void AcquireDescription(const ItemJob& job, const ItemContext& item, ItemRecord& record) {
    job.log.write(DescriptionLog::Start, {job.worker, job.row, job.total});
    if (!job.control.checkpoint()) {
        return;
    }
    std::string description;
    if (item.mall) {
        record.subtitle = MallSubtitle(item.page);
        description = mall_description(job, item.page);
    } else {
        record.subtitle = OrdinarySubtitle(item.page);
        description = ordinary_description(job);
    }
    record.description = DoubleQuotes(description);

    if (!job.control.checkpoint()) {
        return;
    }
    const std::string address =
        WirelessDescriptionAddress(job.web.endpoints.MobileDetailHost, job.id);
    record.wireless_desc = WirelessDescription(fetch_text(job, address));
    job.log.write(DescriptionLog::Done, {job.worker, job.row, job.total});

    record.description = CleanDescriptionAddresses(record.description);
    record.wireless_desc = CleanWirelessAddresses(record.wireless_desc);
}

}  // namespace tovrel::generation
