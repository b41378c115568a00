#include "core/itemlist/single_item_page.h"

#include <algorithm>

#include "core/itemlist/address_markers.h"
#include "core/itemlist/item_link.h"
#include "core/itemlist/page_data.h"
#include "core/text/codepage.h"
#include "core/web/fetch.h"
#include "core/web/gateway_client.h"
#include "core/web/gateway_sign.h"
#include "core/web/request_presets.h"

namespace tovrel::itemlist {

SingleItemPage read_single_item_page(std::string_view bytes, std::string_view reply_headers) {
    // Today's page is read from its object alone: its markup may match an older marker by
    // chance (its title element, say) and would give a row of the wrong text.
    if (carries_page_data(bytes)) {
        const std::string page = declared_page_text(bytes, reply_headers);
        if (std::optional<PageDataRow> row = page_data_row(page)) {
            std::string id = row->id.empty() ? find_item_id(page) : std::move(row->id);
            return {std::move(id), std::move(row->title), std::move(row->price)};
        }
    }
    std::string page(bytes);
    std::replace(page.begin(), page.end(), '\0', ' ');
    page = text::GbkToUtf8(page);
    SingleItemPage out;
    out.id = find_item_id(page);
    out.title = out.id.empty() ? std::string() : find_title(page);
    return out;
}

SingleItemPage fetch_single_item_page(const web::WebContext& ctx, std::string_view address) {
    const web::Reply reply = web::fetch(ctx, web::ShopPageFetchRequest(address));
    SingleItemPage read = read_single_item_page(reply.body, reply.headers);
    if (!read.title.empty() || !is_page_shell(reply.body))
        return read;
    // Today's page shell: the browser fills it from the data gateway, and so do we.
    const std::string id = read.id.empty() ? item_id_of_address(address, ctx.endpoints) : read.id;
    if (id.empty())
        return read;
    const web::GatewayAnswer answer = web::call_gateway(
        ctx, web::kGatewayDetailApi, web::kGatewayDetailVersion, web::gateway_detail_data(id));
    if (answer.outcome != web::GatewayOutcome::Success)
        return read;
    if (std::optional<PageDataRow> row = res_data_row(answer.envelope.data))
        return {id, std::move(row->title), std::move(row->price)};
    return read;
}

}  // namespace tovrel::itemlist
