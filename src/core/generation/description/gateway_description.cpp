/*
 * Reads an item's description from the data gateway when its page shows it comes from today's
 * data, and turns a blocked or logged-out answer into a block page. acquire_todays_description
 * checks the page, calls the gateway, and stops if the run was halted during the call. Otherwise
 * it either marks the block or fills the record and logs the outcome. A true result means the step
 * is handled, whatever the outcome.
 */
#include "core/generation/description/gateway_description.h"

#include "core/generation/description/description_log.h"
#include "core/generation/description/description_texts.h"
#include "core/generation/item/gateway_answers.h"
#include "core/generation/item/gateway_details.h"
#include "core/generation/item/modern_item.h"
#include "core/web/gateway_client.h"
#include "core/web/gateway_sign.h"

namespace tovrel::generation {

bool read_from_todays_data(const ItemContext& work) {
    return has_app_context(work.page) || has_mobile_objects(work.page) ||
           is_todays_page_shell(work.page);
}

bool acquire_todays_description(const ItemJob& job, ItemContext& work) {
    if (!read_from_todays_data(work))
        return false;
    const web::GatewayAnswer answer =
        web::call_gateway(job.web, web::kGatewayDescApi, web::kGatewayDescVersion,
                          web::gateway_desc_data(job.num_id));
    // Returning true here leaves the record as it stood before the call.
    if (job.control.halted())
        return true;
    const bool login_gone = answer.outcome == web::GatewayOutcome::Failed &&
                            answer.envelope.ret == web::GatewayRet::SessionExpired;
    if (answer.outcome == web::GatewayOutcome::Blocked || login_gone) {
        // Written without its description the item would pass for done; it is asked again.
        work.result = ItemResult{};
        // A session-expired failure is a login page; otherwise the block's kind picks Verification
        // for a user-validate form and AntiRobot for any other kind.
        work.result.block_page = login_gone ? BlockPage::Login
                                 : answer.block.kind == web::GatewayBlock::UserValidate
                                     ? BlockPage::Verification
                                     : BlockPage::AntiRobot;
        work.result.verification_address = answer.block.address;
        return true;
    }
    ItemRecord& record = work.result.record;
    record.description =
        clean_description_addresses(double_quotes(getdesc_description(answer.body)));
    record.wireless_desc.clear();
    record.subtitle.clear();
    if (answer.outcome == web::GatewayOutcome::Success) {
        job.log.write(DescriptionLog::Done, {job.worker, job.row, job.total});
    } else {
        job.log.write(DescriptionLog::Failed,
                      {job.worker, job.row, job.total, gateway_failure_reason(answer)});
    }
    return true;
}

}  // namespace tovrel::generation
