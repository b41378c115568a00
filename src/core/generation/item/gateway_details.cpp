/*
 * Decides whether a fetched item page is today's empty shell and, if so, asks the data gateway's
 * detail API for the item instead. It then writes the work's item, a block page kind or a status
 * reason. The return value of acquire_gateway_details tells the caller whether the page was
 * handled here (true) or must still be read as some other kind of page (false).
 * gateway_failure_reason builds the status text from the answer's outcome, code and message.
 */
#include "core/generation/item/gateway_details.h"

#include "core/generation/item/gateway_answers.h"
#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/modern_item.h"
#include "core/generation/item/modern_item_apply.h"
#include "core/itemlist/page_data.h"
#include "core/web/gateway_sign.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kNoAnswer = "数据接口没有回答";
constexpr std::string_view kUnreadable = "数据接口的宝贝数据无法读取";
constexpr std::string_view kAnswered = "数据接口答复：";

// UserValidate maps to the verification page; every other block kind maps to the anti-robot page.
BlockPage block_page_of_form(web::GatewayBlock kind) {
    return kind == web::GatewayBlock::UserValidate ? BlockPage::Verification : BlockPage::AntiRobot;
}

}  // namespace

// The page-shell marker must be there and all three data carriers absent; a category id would mark
// an older page that holds its own data.
bool is_todays_page_shell(std::string_view page) {
    return itemlist::is_page_shell(page) && !has_app_context(page) && !has_mobile_objects(page) &&
           item_category_id(page).empty();
}

std::string gateway_failure_reason(const web::GatewayAnswer& answer) {
    if (answer.outcome == web::GatewayOutcome::NoAnswer)
        return std::string(kNoAnswer);
    // Success here means the gateway answered, but its data did not read as an item.
    if (answer.outcome == web::GatewayOutcome::Success)
        return std::string(kUnreadable);
    // With code "X" and message "Y" the reason is kAnswered followed by "X::Y"; an empty message
    // leaves off the "::" part.
    std::string reason = std::string(kAnswered) + answer.envelope.code;
    if (!answer.envelope.message.empty())
        reason += "::" + answer.envelope.message;
    return reason;
}

bool acquire_gateway_details(const ItemJob& job, ItemContext& work) {
    // A fetch that timed out, or any page that is not a shell, is left to the caller's other
    // readers.
    if (work.timed_out || !is_todays_page_shell(work.page))
        return false;
    // When the run is halted this still returns true, so the caller does not go on to read the
    // empty shell; nothing is filled.
    if (!job.control.checkpoint())
        return true;
    const web::GatewayAnswer answer =
        web::call_gateway(job.web, web::kGatewayDetailApi, web::kGatewayDetailVersion,
                          web::gateway_detail_data(job.num_id));
    switch (answer.outcome) {
        case web::GatewayOutcome::Blocked:
            work.result.block_page = block_page_of_form(answer.block.kind);
            work.result.verification_address = answer.block.address;
            return true;
        case web::GatewayOutcome::Failed:
            // A login gone is a login page: the run pauses for one.
            if (answer.envelope.ret == web::GatewayRet::SessionExpired) {
                work.result.block_page = BlockPage::Login;
                return true;
            }
            break;
        case web::GatewayOutcome::Success:
            if (const std::optional<ModernItem> item = read_pcdetail_answer(answer.body)) {
                apply_modern_item(*item, job, work);
                return true;
            }
            break;
        case web::GatewayOutcome::NoAnswer:
            // Only the time-out flag is recorded for this outcome. The reason below is then
            // skipped, so the row is reported as timed out instead.
            work.timed_out = answer.timed_out;
            break;
    }
    // A block, an expired session and a readable item have already returned; every other path
    // reaches this point.
    if (!work.timed_out)
        work.result.reason = gateway_failure_reason(answer);
    return true;
}

}  // namespace tovrel::generation
