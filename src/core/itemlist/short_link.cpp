#include "core/itemlist/short_link.h"

#include "core/itemlist/item_link.h"
#include "core/text/marker_table.h"
#include "core/web/fetch.h"
#include "core/web/reply_headers.h"
#include "core/web/request_presets.h"

namespace tovrel::itemlist {
namespace {

using text::MarkerPair;

// Where the short-link service's page names the shared address: the script that sends the
// phone's browser on.
// clang-format off
constexpr MarkerPair kSharedAddressMarkers[] = {
    {"var url = '",  "'"},
    {"var url = \"", "\""},
};
// clang-format on

}  // namespace

std::string follow_short_link(const web::WebContext& ctx, std::string_view link) {
    std::string next(link);
    for (int hop = 0; hop < kShortLinkHops && is_short_link(next, ctx.endpoints); ++hop) {
        web::Request request = web::ShopPageFetchRequest(next);
        request.redirects = web::Redirects::Stay;
        const web::Reply reply = web::fetch(ctx, request);
        const std::string redirect = web::reply_location(reply.headers);
        const std::string& page = reply.body;
        next = !redirect.empty() ? redirect : text::first_text_between(page, kSharedAddressMarkers);
        std::string id = item_id_of_address(next, ctx.endpoints);
        if (!id.empty())
            return id;
    }
    return {};
}

}  // namespace tovrel::itemlist
