#include "core/generation/description/description.h"

#include "core/generation/description/description_log.h"
#include "core/generation/description/description_texts.h"
#include "core/generation/description/gateway_description.h"
#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/reply_text.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "core/web/url.h"

namespace tovrel::generation {
namespace {

// A description service's answer as text, and why there was none to read ("" when there was).
struct DescriptionReply {
    std::string text;
    std::string missing;
};

// The status code of a reply's header block (0 when it has none).
int reply_status(std::string_view headers) {
    const std::size_t blank = headers.find(' ');
    int status = 0;
    for (std::size_t i = blank + 1; blank != std::string_view::npos && i < headers.size(); ++i) {
        if (headers[i] < '0' || headers[i] > '9' || status > 999)
            break;
        status = status * 10 + (headers[i] - '0');
    }
    return status;
}

// The description services answer as marketplace pages do, in GBK; a reply whose
// Content-Type names UTF-8 is read as UTF-8. An address without a host fetches nothing and
// misses nothing: the page named no description.
DescriptionReply fetch_text(const ItemJob& job, const std::string& address) {
    const web::Reply fetched = web::fetch(job.web, web::HttpFetchRequest(address));
    const std::string& headers = fetched.headers;
    DescriptionReply reply{service_reply_text(fetched.body, headers), {}};
    const int status = reply_status(headers);
    if (fetched.timed_out) {
        reply.missing = "超时";
    } else if (headers.empty() &&
               !web::parse_url(address, web::HostStart::AfterFirstHttp).host.empty()) {
        reply.missing = "没有回答";
    } else if (status >= 400) {
        reply.missing = "服务出错 " + std::to_string(status);
    }
    return reply;
}

// The first reason of the two replies, so that one log line says why.
void note_missing(std::string& missing, const DescriptionReply& reply) {
    if (missing.empty())
        missing = reply.missing;
}

}  // namespace

std::string description_start_log_line(int worker, int row, int total) {
    return log_text(DescriptionLog::Start, {worker, row, total});
}

std::string description_done_log_line(int worker, int row, int total) {
    return log_text(DescriptionLog::Done, {worker, row, total});
}

void AcquireDescription(const ItemJob& job, ItemContext& work) {
    ItemRecord& record = work.result.record;
    job.log.write(DescriptionLog::Start, {job.worker, job.row, job.total});
    if (!job.control.checkpoint()) {
        return;
    }
    if (acquire_todays_description(job, work)) {
        return;
    }
    std::string missing;
    DescriptionReply reply;
    if (work.mall) {
        record.subtitle = mall_subtitle(work.page);
        reply = fetch_text(job, mall_description_address(work.page));
        record.description = double_quotes(mall_description(reply.text));
    } else {
        record.subtitle = ordinary_subtitle(work.page);
        reply = fetch_text(
            job, mobile_description_address(job.web.endpoints.MobileDetailHost, job.num_id));
        record.description = double_quotes(ordinary_description(reply.text));
    }
    note_missing(missing, reply);

    if (!job.control.checkpoint()) {
        return;
    }
    const std::string address =
        wireless_description_address(job.web.endpoints.MobileDetailHost, job.num_id);
    reply = fetch_text(job, address);
    note_missing(missing, reply);
    record.wireless_desc = wireless_description(reply.text);
    // A stop cancels the requests: the item is given up, and its description neither came
    // nor failed. A description that found nothing still came; one that did not is no success.
    if (job.control.halted()) {
        return;
    }
    if (missing.empty()) {
        job.log.write(DescriptionLog::Done, {job.worker, job.row, job.total});
    } else {
        job.log.write(DescriptionLog::Failed, {job.worker, job.row, job.total, missing});
    }

    record.description = clean_description_addresses(record.description);
    record.wireless_desc = clean_wireless_addresses(record.wireless_desc);
}

}  // namespace tovrel::generation
