/*
 * Tests three gateway helpers. is_todays_page_shell tells a page carrying only the app's mount
 * point from full item pages. block_page_of and block_page_address name block forms, from captures
 * and from the simulator, and the address each points to. gateway_failure_reason turns a gateway
 * answer's outcome, code and message into the reason text shown for a failed item.
 */
#include "core/generation/item/gateway_details.h"

#include <string>

#include <gtest/gtest.h>

#include "core/generation/item/block_pages.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/modern_pages.h"
#include "support/modern_captures.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

// Picture host handed to the simulator's page builders; it only shapes the addresses inside the
// pages.
constexpr std::string_view kPictureHost = "127.0.0.1:8081";

std::string capture(std::string_view name) {
    return test::modern_capture(name);
}

std::string capture_block(std::string_view label) {
    return test::modern_capture_block(label);
}

// Only the page that carries nothing but the app's mount point goes to the gateway.
TEST(GatewayDetails, OnlyTodaysPageShellGoesToTheGateway) {
    // The simulator's shell item, a PC item with its app context and a 2019 mobile item. All must
    // exist before the table is built.
    const marketsim::ModernSimItem* shell = marketsim::find_modern_item("985000000004");
    const marketsim::ModernSimItem* pc = marketsim::find_modern_item("985000000001");
    const marketsim::ModernSimItem* mobile = marketsim::find_modern_item("586000000001");
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(mobile, nullptr);
    struct Case {
        const char* what;
        std::string page;
        bool shell;
    };
    // The appended mount point case shows that an older page naming ice-container is still no
    // shell, so the mount point alone doesn't decide. An empty page and an error page are no shell
    // either.
    const Case cases[] = {
        {"the simulator's shell", marketsim::modern_item_page(*shell, kPictureHost), true},
        {"a page with its app context", marketsim::modern_item_page(*pc, kPictureHost), false},
        {"the 2019 mobile page", marketsim::modern_item_page(*mobile, kPictureHost), false},
        {"the 2025 capture", capture("pc-ice-context-ordinary-2025-11-skupics.json"), false},
        {"an older item page", marketsim::item_page_utf8(marketsim::sim_items().front(), 443),
         false},
        {"an older page that happens to name the mount point",
         marketsim::item_page_utf8(marketsim::sim_items().front(), 443) +
             "<div id=\"ice-container\"></div>",
         false},
        {"an error page", "<html><body><h1>404 Not Found</h1></body></html>", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_todays_page_shell(c.page), c.shell);
    }
}

// The block forms that stand in for an item page pause the run with the address they name.
TEST(GatewayDetails, BlockFormsInPlaceOfTheItemPageNameTheirAddress) {
    // The E12 capture is cut to begin at its first "<script>", so the case sees only the script
    // part.
    std::string e12 = capture_block("E12");
    e12 = e12.substr(e12.find("<script>"));
    struct Case {
        const char* what;
        std::string page;
        BlockPage expected;
        std::string address_start;
    };
    // An empty address_start means no address is expected. The second check then requires an empty
    // address, as for the older slider page, which names a verification page but no address.
    const Case cases[] = {
        {"E8, the deny object", capture_block("E8"), BlockPage::AntiRobot,
         "https://www.taobao.com/markets/bx/deny_h5"},
        {"E12, the captcha page", e12, BlockPage::AntiRobot,
         "https://item.taobao.com//item.htm/_____tmd_____/punish?x5secdata=xcsjRKcjIZ46a2Y75"},
        {"the simulator's captcha page", marketsim::captcha_page("985000000004", 8443),
         BlockPage::AntiRobot,
         "https://login.shop.localhost:8443//item.htm/_____tmd_____/punish?x5secdata="},
        {"the simulator's deny object", marketsim::deny_object_answer(8443), BlockPage::AntiRobot,
         "https://login.shop.localhost:8443/markets/bx/deny_h5"},
        {"an older slider page", "<div id=\"nc-container\"></div>", BlockPage::Verification, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(block_page_of(c.page), c.expected);
        const std::string address = block_page_address(c.page);
        EXPECT_TRUE(address.starts_with(c.address_start)) << address;
        EXPECT_EQ(address.empty(), c.address_start.empty()) << address;
    }
}

// A gateway that never answered and one that said SUCCESS but gave unreadable data get fixed
// texts. A failure shows code::message, or the code alone when the message is empty.
TEST(GatewayDetails, ReasonsSayWhatTheGatewayAnswered) {
    struct Case {
        web::GatewayOutcome outcome;
        std::string code;
        std::string message;
        std::string reason;
    };
    const Case cases[] = {
        {web::GatewayOutcome::NoAnswer, "", "", "数据接口没有回答"},
        {web::GatewayOutcome::Success, "SUCCESS", "调用成功", "数据接口的宝贝数据无法读取"},
        {web::GatewayOutcome::Failed, "FAIL_SYS_ILLEGAL_ACCESS", "非法请求",
         "数据接口答复：FAIL_SYS_ILLEGAL_ACCESS::非法请求"},
        {web::GatewayOutcome::Failed, "FAIL_SYS_TOKEN_EMPTY", "令牌为空",
         "数据接口答复：FAIL_SYS_TOKEN_EMPTY::令牌为空"},
        {web::GatewayOutcome::Failed, "FAIL_SYS_USER_VALIDATE", "",
         "数据接口答复：FAIL_SYS_USER_VALIDATE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        web::GatewayAnswer answer;
        answer.outcome = c.outcome;
        answer.envelope.code = c.code;
        answer.envelope.message = c.message;
        EXPECT_EQ(gateway_failure_reason(answer), c.reason);
    }
}

}  // namespace
}  // namespace tovrel::generation
