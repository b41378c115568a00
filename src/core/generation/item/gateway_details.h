#pragma once

#include <string>
#include <string_view>

#include "core/generation/item_contract.h"
#include "core/web/gateway_client.h"

// Today's item pages may come as a bare shell that the browser fills from the data gateway;
// such an item's details come from the gateway's detail answer instead of the page.

namespace tovrel::generation {

/// True when the page is today's item page without its data: the app's empty mount point, no
/// app context, no 2019 mobile objects and none of the older pages' markers.
bool is_todays_page_shell(std::string_view page);

/// Why a gateway call gave no item, for the row's status.
std::string gateway_failure_reason(const web::GatewayAnswer& answer);

/// For a page shell, asks the gateway for the item's details and fills the work from them: the
/// record, or a block page with its verification address, or a reason; false, with nothing
/// done, for any other page.
bool acquire_gateway_details(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
