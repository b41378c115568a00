#include "core/web/fetch_common.h"

#include <algorithm>

#include "core/text/markers.h"
#include "core/text/split.h"

namespace tovrel::web {

platform::TransferRequest base_transfer(const WebContext& ctx) {
    platform::TransferRequest t;
    t.ca_bundle_file = ctx.endpoints.CaBundle;
    t.reuse_connection = keeps_connections_alive(ctx.endpoints);
    t.cancel = ctx.cancel;
    t.deadline = ctx.deadline;
    // A request never waits longer than the settings allow, whatever its own time-out says.
    if (const auto limit = request_time_limit(ctx.endpoints))
        t.deadline = std::min(t.deadline, std::chrono::steady_clock::now() + *limit);
    return t;
}

platform::TransferResult send_transfer(const WebContext& ctx, platform::TransferRequest& transfer) {
    if (ctx.politeness != nullptr && !ctx.politeness->prepare(transfer, ctx.cancel)) {
        platform::TransferResult cancelled;
        cancelled.error = platform::TransferError::Cancelled;
        return cancelled;
    }
    return platform::perform_transfer(transfer);
}

void use_cookie_store(platform::TransferRequest& transfer, const CookieStore& store) {
    // The whole store goes in as Netscape lines, so libcurl's engine picks, for the first
    // address and for every redirect after it, exactly the cookies a browser would send.
    transfer.cookie_engine = true;
    for (const Cookie& c : store.snapshot()) {
        std::string line = c.http_only ? "#HttpOnly_" : "";
        line += c.host_only ? c.domain : "." + c.domain;
        line += c.host_only ? "\tFALSE\t" : "\tTRUE\t";
        line += c.path;
        line += c.secure ? "\tTRUE\t" : "\tFALSE\t";
        line += std::to_string(c.expires.value_or(0));
        line += '\t' + c.name + '\t' + c.value;
        transfer.cookie_seed.push_back(std::move(line));
    }
}

void keep_received_cookies(CookieStore& store,
                           const std::vector<platform::ReceivedCookie>& cookies) {
    for (const platform::ReceivedCookie& c : cookies)
        store.set_from_header(c.url, c.value);
}

std::vector<std::string> header_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!text::trim(line).empty())
            lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> block_lines(std::string_view block) {
    std::vector<std::string_view> lines = text::split(block, kCrLf);
    // The line end of the last line starts no line of its own.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace tovrel::web
