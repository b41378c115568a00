#include "core/generation/item/block_pages.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/generation/item/item_page_fields.h"
#include "marketsim/block_routes.h"
#include "marketsim/demo_items.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

// Answers in the forms the marketplace gave instead of an item (item pages, the stock and
// mobile services), cut to the part that tells them apart.
TEST(BlockPages, AnswersInTheMarketplacesFormsAreNamed) {
    struct Case {
        const char* name;
        std::string page;
        BlockPage expected;
    };
    const Case cases[] = {
        {"a script sent to the check page that asks for a login",
         "window.location.href='https://sec.taobao.com/query.htm?action=QueryAction&event_submit_"
         "do_login=ok&smApp=detailskip&smPolicy=detailskip-h5-anti_Spider-html-checklogin&"
         "smCharset=GBK&smTag=MTgwLjc4&smReturn=https%3A%2F%2Fitem.taobao.com%2Fitem.htm%3Fid%3D5"
         "20000000001&smSign=Zt3c';",
         BlockPage::Login},
        {"a script sent to the check-code page",
         "window.location.href='https://sec.taobao.com/query.htm?action=QueryAction&event_submit_"
         "do_query=ok&smApp=detailskip&smPolicy=detailskip-h5-anti_Spider-html-checkcode&"
         "smCharset=GBK';",
         BlockPage::Verification},
        {"the later login form", "<input id=\"fm-login-id\" name=\"fm-login-id\" type=\"text\">",
         BlockPage::Login},
        {"a mobile answer: log in again",
         "{\"api\":\"mtop.taobao.detail.getdetail\",\"ret\":[\"FAIL_SYS_SESSION_EXPIRED::SESSION"
         "失效\"],\"data\":{}}",
         BlockPage::Login},
        {"a mobile answer: too many requests, with its punish address",
         "{\"ret\":[\"FAIL_SYS_USER_VALIDATE\",\"RGV587_ERROR::SM::哎哟喂,被挤爆啦,请稍后重试!\"],"
         "\"data\":{\"url\":\"https://h5api.m.taobao.com//h5/mtop.taobao.detail.getdetail/6.0/"
         "_____tmd_____/punish?x5secdata=xd38&x5step=2&action=captchacapslidev2\"}}",
         BlockPage::AntiRobot},
        {"a mobile answer: verify", "{\"ret\":[\"FAIL_SYS_USER_VALIDATE::请验证\"],\"data\":{}}",
         BlockPage::Verification},
        {"nothing", "", BlockPage::None},
        {"an error page", "<html><body><h1>404 Not Found</h1></body></html>", BlockPage::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(block_page_of(c.page), c.expected);
    }
}

// The simulator's block pages, decoded as a worker decodes an item page.
TEST(BlockPages, TheSimulatorsPagesAreNamed) {
    struct Case {
        marketsim::BlockPage served;
        BlockPage expected;
        std::string_view name;
    };
    const Case cases[] = {
        {marketsim::BlockPage::Login, BlockPage::Login, "登录页"},
        {marketsim::BlockPage::Slider, BlockPage::Verification, "验证页"},
        {marketsim::BlockPage::Punish, BlockPage::AntiRobot, "防机器人页"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page =
            item_page_text(marketsim::block_page_bytes(c.served, "520000000001"));
        EXPECT_EQ(block_page_of(page), c.expected);
        EXPECT_EQ(block_page_name(c.expected), c.name);
        EXPECT_EQ(item_title(page), "");
    }
}

// Each marker alone names its own page: a marker shadowed by an earlier one of another page
// would name the wrong page in the log and the question.
TEST(BlockPages, EveryMarkerNamesItsPage) {
    for (const BlockMarker& m : block_page_markers()) {
        SCOPED_TRACE(std::string(m.marker));
        EXPECT_EQ(block_page_of("<html>" + std::string(m.marker) + "</html>"), m.page);
        EXPECT_NE(block_page_name(m.page), "");
    }
}

// Real item pages link to the login page, warn about check codes and greet with "请登录";
// none of that, and nothing in the other real answers, makes a block page. An item page stays
// an item page even where it quotes a marker.
TEST(BlockPages, ItemPagesAndOtherAnswersAreNoBlockPages) {
    const std::filesystem::path realpages = test::realpages_dir();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(realpages)) {
        std::string name = entry.path().filename().string();
        if (name == "README.md" || name == "SOURCES.txt")
            continue;
        if (name.ends_with(".gz"))
            name.resize(name.size() - 3);
        SCOPED_TRACE(name);
        EXPECT_EQ(block_page_of(test::read_fixture("realpages/" + name)), BlockPage::None);
        ++files;
    }
    EXPECT_GE(files, 8);

    for (const marketsim::SimItem& item : marketsim::sim_items()) {
        SCOPED_TRACE(item.id);
        const std::string page = marketsim::item_page_utf8(item, 443);
        EXPECT_EQ(block_page_of(page), BlockPage::None);
        EXPECT_EQ(block_page_of(page + "<!-- TPL_username x5secdata -->"), BlockPage::None);
    }
    for (const marketsim::DemoItem& d : marketsim::demo_items()) {
        SCOPED_TRACE(d.item.id);
        EXPECT_EQ(block_page_of(marketsim::item_page_utf8(d.item, 443)), BlockPage::None);
    }
}

}  // namespace
}  // namespace tovrel::generation
