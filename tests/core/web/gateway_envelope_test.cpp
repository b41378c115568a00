/*
 * Tests the gateway answer readers on recorded answers. read_gateway_envelope takes the ret code
 * and message from JSON, from a JSONP wrapper or from text after a log label. gateway_ret_of maps
 * a code to GatewayRet, and gateway_block_of finds block forms and their check address.
 * getdesc_description, read_pcdetail_answer and read_getdetail_answer pull item content only from
 * successful answers. capture reads whole capture files, block reads the text kept under a label
 * such as E1, and getdesc_answer rebuilds a full getdesc answer from a comment-wrapped copy of its
 * data.
 */
#include "core/web/gateway_envelope.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/item/gateway_answers.h"
#include "support/modern_captures.h"
#include "support/temp_home.h"

// The gateway's answers as the captures hold them: each error line, each block form and the
// description answer are read from the capture files.
namespace tovrel::generation {
namespace {

using namespace tovrel::web;

std::string capture(std::string_view name) {
    return test::modern_capture(name);
}

std::string block(std::string_view label) {
    return test::modern_capture_block(label);
}

// The getdesc answer as its finder's generator wrapped it into a comment: api, v and ret on
// their own lines, the data object cut into lines behind " * ".
std::string getdesc_answer() {
    // The capture holds the data object spread over comment lines; the loop below joins it back
    // into one text.
    const std::string javadoc = capture("h5-getdesc-v6-2019-11-javadoc.txt");
    std::string data;
    bool in_data = false;
    std::size_t at = 0;
    // Goes line by line; a last line without a newline runs to the end of the text.
    while (at < javadoc.size()) {
        const std::size_t end = javadoc.find('\n', at);
        std::string_view line(javadoc.data() + at,
                              (end == std::string::npos ? javadoc.size() : end) - at);
        at = end == std::string::npos ? javadoc.size() : end + 1;
        // find_first_not_of gives npos on an all-space line, so min clamps it to the size and the
        // whole line is removed.
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.starts_with("*/"))
            break;
        // "* data : " is 9 characters and its removal leaves the opening of the data object; after
        // it, lines lose a leading "* ", a line without one is kept whole, and lines before it are
        // skipped.
        if (line.starts_with("* data : ")) {
            in_data = true;
            line.remove_prefix(9);
        } else if (in_data && line.starts_with("* ")) {
            line.remove_prefix(2);
        } else if (!in_data) {
            continue;
        }
        // Lines are joined with nothing between them.
        data += line;
    }
    // A success ret, api and v are put around the data so the text is a complete envelope.
    return R"({"api":"mtop.taobao.detail.getdesc","v":"6.0","ret":["SUCCESS::调用成功"],"data":)" +
           data + "}";
}

TEST(gateway_envelope, RetCodesOfTheCapturedAnswers) {
    struct Case {
        const char* label;
        std::string_view from;  // where the answer starts in its block
        GatewayRet ret;
        const char* code;
        const char* message;
    };
    // E6 appears twice because its block holds two JSONP answers, found by their callback names
    // mtopjsonp1 and mtopjsonp2.
    const Case cases[] = {
        {"E1", "{\"api\"", GatewayRet::SessionExpired, "FAIL_SYS_SESSION_EXPIRED", "Session过期"},
        {"E2", "{\"api\"", GatewayRet::TokenEmpty, "FAIL_SYS_TOKEN_EMPTY", "令牌为空"},
        {"E3", "返回:", GatewayRet::SessionExpired, "FAIL_SYS_SESSION_EXPIRED", "SESSION失效"},
        {"E5", "mtopjsonp", GatewayRet::TokenExpired, "FAIL_SYS_TOKEN_EXOIRED", "令牌过期"},
        {"E6", "mtopjsonp2", GatewayRet::SessionExpired, "FAIL_SYS_SESSION_EXPIRED", "SESSION失效"},
        {"E6", "mtopjsonp1", GatewayRet::IllegalAccess, "FAIL_SYS_ILLEGAL_ACCESS", "非法请求"},
        {"E7", "{\"api\"", GatewayRet::Other, "FAIL_SYS_PARAMINVALID_ERROR", "请求参数非法"},
        {"E9", "{", GatewayRet::SessionExpired, "FAIL_SYS_SESSION_EXPIRED", "SESSION失效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::string(c.from));
        const std::string text = block(c.label);
        // Reading starts at the from text, so E3's answer begins with the log label before its
        // JSON and E5's with a JSONP call, and the envelope must still be read.
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        const std::optional<GatewayEnvelope> envelope = read_gateway_envelope(text.substr(at));
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(envelope->ret, c.ret);
        EXPECT_EQ(envelope->code, c.code);
        EXPECT_EQ(envelope->message, c.message);
        // None of these error answers is a block form.
        EXPECT_EQ(gateway_block_of(text.substr(at)).kind, GatewayBlock::None);
    }
    // E4 logged only the ret list.
    EXPECT_NE(block("E4").find("FAIL_SYS_TOKEN_EXOIRED"), std::string::npos);
    // The match is exact and case-sensitive: "success" and the empty code are Other, and the code
    // as the capture spells it is TokenExpired.
    EXPECT_EQ(gateway_ret_of("FAIL_SYS_TOKEN_EXOIRED"), GatewayRet::TokenExpired);
    EXPECT_EQ(gateway_ret_of("SUCCESS"), GatewayRet::Success);
    EXPECT_EQ(gateway_ret_of("success"), GatewayRet::Other);
    EXPECT_EQ(gateway_ret_of(""), GatewayRet::Other);
}

TEST(gateway_envelope, AnswersThatAreNoEnvelope) {
    // No envelope comes from empty text, HTML, an answer without ret, a ret that is not a list, a
    // cut-off JSONP call or a deny object.
    const char* const cases[] = {"",
                                 "<html></html>",
                                 "{\"api\":\"x\"}",
                                 "{\"ret\":\"SUCCESS\"}",
                                 "mtopjsonp1({\"ret\":[",
                                 "{\"rgv587_flag\":\"sm\"}"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_gateway_envelope(text).has_value());
    }
    // An empty ret list is an envelope whose code is nothing known.
    const std::optional<GatewayEnvelope> empty = read_gateway_envelope(R"({"ret":[],"data":{}})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->ret, GatewayRet::Other);
}

TEST(gateway_envelope, TheThreeBlockForms) {
    // E8: the deny object in place of the answer.
    const GatewayBlockForm deny = gateway_block_of(block("E8"));
    EXPECT_EQ(deny.kind, GatewayBlock::DenyObject);
    EXPECT_EQ(deny.address, "https://www.taobao.com/markets/bx/deny_h5");

    // E10 logged the ret codes of a user-validate answer; E11 the punish address such an
    // answer's data names. The answer is put together from the two.
    const std::string e10 = block("E10");
    ASSERT_NE(e10.find("FAIL_SYS_USER_VALIDATE; RGV587_ERROR::SM::"), std::string::npos);
    const std::string e11 = block("E11");
    // Adding 7 skips the "url":" marker; the punish address is cut just before &origin=.
    const std::size_t url_at = e11.find("\"url\":\"") + 7;
    const std::string punish = e11.substr(url_at, e11.find("&origin=", url_at) - url_at);
    // The assembled answer carries the punish address in data.url and the user-validate code as
    // its first ret.
    const std::string validate = R"({"api":"mtop.taobao.pcdetail.data.get","data":{"url":")" +
                                 punish +
                                 R"("},"ret":["FAIL_SYS_USER_VALIDATE","RGV587_ERROR::SM::)"
                                 R"(哎哟喂,被挤爆啦,请稍后重试"],"v":"1.0"})";
    const GatewayBlockForm user = gateway_block_of(validate);
    EXPECT_EQ(user.kind, GatewayBlock::UserValidate);
    EXPECT_EQ(user.address, punish);
    EXPECT_TRUE(user.address.starts_with("https://bixi.alicdn.com/punish/"));
    // The same text is also an envelope whose ret is UserValidate.
    const std::optional<GatewayEnvelope> envelope = read_gateway_envelope(validate);
    ASSERT_TRUE(envelope.has_value());
    EXPECT_EQ(envelope->ret, GatewayRet::UserValidate);

    // E12: the HTML page served in place of the item page.
    std::string page = block("E12");
    // Reading starts at the page's script, where the configuration holding the check address sits.
    page = page.substr(page.find("<script>"));
    const GatewayBlockForm captcha = gateway_block_of(page);
    EXPECT_EQ(captcha.kind, GatewayBlock::CaptchaPage);
    EXPECT_TRUE(captcha.address.starts_with(
        "https://item.taobao.com//item.htm/_____tmd_____/punish?x5secdata=xcsjRKcjIZ46a2Y75ZUQ"));
    EXPECT_TRUE(captcha.address.ends_with("__bx__item.taobao.com%2fitem.htm&x5step=1"));

    // A page without the flag or the configuration is no block.
    EXPECT_EQ(gateway_block_of("<html><title>x-淘宝网</title></html>").kind, GatewayBlock::None);
}

// The address goes to the login window's browser: only a web address is taken, a
// protocol-relative one as https.
TEST(gateway_envelope, OnlyWebAddressesAreCheckAddresses) {
    // Each pair is the address given and the address taken: scheme case and query are kept, a
    // leading // becomes https, outer spaces go, and other schemes, https:/, a bare path and empty
    // text give nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.taobao.com/markets/bx/deny_h5", "https://www.taobao.com/markets/bx/deny_h5"},
        {"HTTP://h5api.m.taobao.com/punish?x=1", "HTTP://h5api.m.taobao.com/punish?x=1"},
        {"//h5api.m.taobao.com/punish", "https://h5api.m.taobao.com/punish"},
        {" https://a.taobao.com/p ", "https://a.taobao.com/p"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"data:text/html,<b>x</b>", ""},
        {"https:/a.taobao.com", ""},
        {"/markets/bx/deny_h5", ""},
        {"", ""},
    };
    for (const auto& [named, taken] : cases) {
        SCOPED_TRACE(named);
        // Each address is tried in both forms, a deny object and a captcha page with the flag
        // comment, and must come out the same.
        const std::string deny = std::string(R"({"rgv587_flag":"sm","url":")") + named + "\"}";
        EXPECT_EQ(gateway_block_of(deny).address, taken);
        const std::string page =
            std::string(R"(<script>window._config_ = {"action":"captcha","url":")") + named +
            "\"};</script><!--rgv587_flag:sm-->";
        EXPECT_EQ(gateway_block_of(page).address, taken);
    }
}

TEST(gateway_envelope, DescriptionOfTheGetdescAnswer) {
    const std::string description = getdesc_description(getdesc_answer());
    EXPECT_TRUE(description.starts_with(
        R"(<p style="text-align:center;"><img src="//img.alicdn.com/imgextra/i1/3441344877/)"
        R"(O1CN01vEK0Mk1lti7mhkGLk_!!3441344877.jpg" align="absmiddle" size="790x284">)"));
    EXPECT_TRUE(description.ends_with(R"(size="790x860" /></p>)"));
    std::size_t pictures = 0;
    // Counts each "<img" by searching again one past the last match.
    for (std::size_t at = description.find("<img"); at != std::string::npos;
         at = description.find("<img", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 14u);
    // A failure answer has no description.
    EXPECT_EQ(getdesc_description(block("E2").substr(block("E2").find('{'))), "");
}

TEST(gateway_envelope, DetailAnswersAreReadOnlyOnSuccess) {
    const std::string answer = capture("pc-detail-res-ordinary-2025-12-nosku.json");
    // The capture's data is wrapped in a success envelope so the reader accepts it.
    const std::string wrapped = R"({"api":"mtop.taobao.pcdetail.data.get","data":)" + answer +
                                R"(,"ret":["SUCCESS::调用成功"],"v":"1.0"})";
    // The mtopjsonp3 wrapper is read through.
    const std::optional<ModernItem> item = read_pcdetail_answer("mtopjsonp3(" + wrapped + ")");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->record.num_id, "950800064175");
    const std::string failed = R"({"api":"mtop.taobao.pcdetail.data.get","data":)" + answer +
                               R"(,"ret":["FAIL_SYS_TOKEN_EMPTY::令牌为空"],"v":"1.0"})";
    // The same data under a failure ret gives no item.
    EXPECT_FALSE(read_pcdetail_answer(failed).has_value());
    // E8's deny object gives no item to the getdetail reader either.
    EXPECT_FALSE(read_getdetail_answer(block("E8")).has_value());
}

}  // namespace
}  // namespace tovrel::generation
