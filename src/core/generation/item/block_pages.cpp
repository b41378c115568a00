#include "core/generation/item/block_pages.h"

#include "core/generation/item/item_page_fields.h"
#include "core/web/gateway_envelope.h"

namespace tovrel::generation {
namespace {

// Every marker names a form field, an address or an error code that only these pages carry.
// Item pages link to the login page and warn about check codes in their own text, so neither
// the login address alone nor words like "请登录" or "验证码" can serve as a marker.
// clang-format off
constexpr BlockMarker kBlockMarkers[] = {
    {BlockPage::Login,        "TPL_username"},                 // the login form's account field
    {BlockPage::Login,        "fm-login-id"},                  // the same in the later login form
    {BlockPage::Login,        "anti_Spider-html-checklogin"},  // the check page asks for a login
    {BlockPage::Login,        "FAIL_SYS_SESSION_EXPIRED"},     // the mobile services' "log in again"
    {BlockPage::AntiRobot,    "_____tmd_____/punish"},         // the anti-robot page's address
    {BlockPage::AntiRobot,    "x5secdata"},                    // its ticket, in a script or a link
    {BlockPage::AntiRobot,    "RGV587_ERROR"},                 // the mobile services' "too many"
    {BlockPage::AntiRobot,    "rgv587_flag"},                  // the data gateway's deny object
    {BlockPage::Verification, "sec.taobao.com/query.htm"},     // the check-code page
    {BlockPage::Verification, "noCaptcha"},                    // the slider's script
    {BlockPage::Verification, "nc-container"},                 // the slider's box
    {BlockPage::Verification, "FAIL_SYS_USER_VALIDATE"},       // the mobile services' "verify"
};

struct BlockPageName {
    BlockPage page;
    std::string_view name;
};

constexpr BlockPageName kBlockPageNames[] = {
    {BlockPage::None,         ""},
    {BlockPage::Login,        "登录页"},
    {BlockPage::Verification, "验证页"},
    {BlockPage::AntiRobot,    "防机器人页"},
};
// clang-format on

}  // namespace

std::span<const BlockMarker> block_page_markers() {
    return kBlockMarkers;
}

BlockPage block_page_of(std::string_view page) {
    if (page.empty() || !item_category_id(page).empty())
        return BlockPage::None;
    for (const BlockMarker& m : kBlockMarkers) {
        if (page.find(m.marker) != std::string_view::npos)
            return m.page;
    }
    return BlockPage::None;
}

std::string block_page_address(std::string_view page) {
    return web::gateway_block_of(page).address;
}

std::string_view block_page_name(BlockPage page) {
    for (const BlockPageName& entry : kBlockPageNames) {
        if (entry.page == page)
            return entry.name;
    }
    return {};
}

}  // namespace tovrel::generation
