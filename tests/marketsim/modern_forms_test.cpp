/*
 * Checks the market simulator's modern item pages and gateway answers against recorded real
 * captures. Parsed JSON is flattened into sets of member paths, with arrays folded to "[]" and
 * long numeric keys to "#". A simulator object passes when each of its paths occurs in at least
 * one capture; literal text pieces and cookie shapes are compared as strings. The ModernGateway
 * fixture starts a server with item and gateway routes and a block switch shared with those
 * routes. It then calls route handlers directly with signed addresses; most gateway tests first
 * make a tokenless call to obtain a token and reuse it. The last test goes over the wire through
 * the request layer and the cookie store.
 */
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/item/gateway_answers.h"
#include "core/generation/item/modern_item.h"
#include "core/text/json_value.h"
#include "core/web/fetch.h"
#include "core/web/gateway_envelope.h"
#include "core/web/gateway_sign.h"
#include "core/web/request_presets.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_routes.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/modern_pages.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

// Today's forms as the simulator writes them, held against the real captures: every member
// path the simulator writes must stand in a capture of the same form, and the texts the
// captures show (ret codes, cookies, block pages) come out the same. The core's readers then
// read what the simulator serves.
namespace tovrel::marketsim {
namespace {

using text::JsonValue;

constexpr std::string_view kPictureHost = "127.0.0.1:8081";

std::string capture(std::string_view name) {
    // Reads a fixture by file name from the realpages/modern directory.
    return test::read_fixture("realpages/modern/" + std::string(name));
}

JsonValue parsed(std::string_view text) {
    // On a parse failure this records a nonfatal failure showing the first 200 characters and
    // returns an empty JsonValue, so the test goes on and the later path checks report what is
    // missing.
    std::optional<JsonValue> value = text::json_parse(text);
    EXPECT_TRUE(value.has_value()) << text.substr(0, 200);
    return value.value_or(JsonValue());
}

JsonValue object_after(std::string_view text, std::string_view marker) {
    // Same as parsed, but parses the object found after a marker such as "var _DATA_Detail" inside
    // page or script text.
    std::optional<JsonValue> value = text::json_object_after(text, marker);
    EXPECT_TRUE(value.has_value()) << marker;
    return value.value_or(JsonValue());
}

// Ids (SKU ids as map keys) differ from item to item; they stand for one path element.
std::string path_key(const std::string& key) {
    // Only keys longer than three characters made of digits and '-' count as ids. "1627207"
    // becomes "#", while "-1" and "156" stay as they are, and any key with a letter stays.
    const bool id = key.size() > 3 && key.find_first_not_of("-0123456789") == std::string::npos;
    return id ? "#" : key;
}

void collect_paths(const JsonValue& value, const std::string& at, std::set<std::string>& out) {
    // Every node's path is recorded before descending. For {"a":[{"b":1}]} the set is "", ".a",
    // ".a[]" and ".a[].b". All array elements fold into one "[]", so the number of elements never
    // changes the set.
    out.insert(at);
    for (const JsonValue& element : value.elements())
        collect_paths(element, at + "[]", out);
    // The 2019 parameter groups name each parameter by a key of its own.
    const bool named_data = at.find(".groupProps[]") != std::string::npos;
    // Once a path passes through an element of groupProps, every key below it, at any depth, is
    // written as "*".
    for (const text::JsonMember& member : value.members())
        collect_paths(member.value, at + "." + (named_data ? "*" : path_key(member.key)), out);
}

std::set<std::string> paths_of(const JsonValue& value) {
    std::set<std::string> out;
    // The root path is the empty string, so top-level members start with ".".
    collect_paths(value, "", out);
    return out;
}

// Every path of the simulator's object stands in one of the captures.
void expect_shaped_on(const JsonValue& sim, const std::vector<const JsonValue*>& captures) {
    // The union of all captures' paths. The simulator object only has to be a subset, so capture
    // paths it never writes are allowed.
    std::set<std::string> known;
    for (const JsonValue* c : captures) {
        const std::set<std::string> paths = paths_of(*c);
        known.insert(paths.begin(), paths.end());
    }
    for (const std::string& path : paths_of(sim))
        EXPECT_TRUE(known.contains(path)) << path;
}

const JsonValue& res_of_context(const JsonValue& context) {
    // A missing res path returns this static empty value, so the returned reference stays valid
    // and the capture contributes only the root path "".
    static const JsonValue none;
    const JsonValue* res = context.path({"loaderData", "home", "data", "res"});
    return res != nullptr ? *res : none;
}

std::string answer_of_comment(const std::string& text) {
    // Keeps the text from the first '{' through the last '}' inclusive, dropping whatever wraps
    // the answer; the text must hold such a pair.
    return text.substr(text.find('{'), text.rfind('}') - text.find('{') + 1);
}

TEST(MarketsimModernForms, PcPagesAndDetailAnswersAreShapedOnThe2025Captures) {
    // The context capture's res, together with the mall and no-SKU detail captures, forms the set
    // that each detail answer's data is checked against.
    const JsonValue context = parsed(capture("pc-ice-context-ordinary-2025-11-skupics.json"));
    const JsonValue mall = parsed(capture("pc-detail-res-mall-2025-11-negative-pids.json"));
    const JsonValue nosku = parsed(capture("pc-detail-res-ordinary-2025-12-nosku.json"));
    const std::vector<const JsonValue*> res_captures = {&res_of_context(context), &mall, &nosku};
    // Counts the items actually checked, so the final expectation fails if the catalog stops
    // holding exactly three items of this form instead of letting the loop pass with nothing in
    // it.
    int pc_items = 0;
    for (const ModernSimItem& item : modern_items()) {
        if (item.form != ModernForm::Pc2025)
            continue;
        SCOPED_TRACE(item.id);
        ++pc_items;
        const std::string page = modern_pc_page(item, kPictureHost);
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        const JsonValue sim_context = object_after(page, "window.__ICE_APP_CONTEXT__=");
        // The page context may take its paths from the whole context capture or from either detail
        // capture.
        expect_shaped_on(sim_context, {&context, &mall, &nosku});
        // Without its res the context's frame is the capture's frame, member for member.
        std::set<std::string> frame;
        // Outside res the check is equality in both directions, stricter than the subset check:
        // the simulator may neither add nor leave out a frame member.
        for (const std::string& p : paths_of(sim_context)) {
            if (!p.starts_with(".loaderData.home.data.res."))
                frame.insert(p);
        }
        std::set<std::string> capture_frame;
        for (const std::string& p : paths_of(context)) {
            if (!p.starts_with(".loaderData.home.data.res."))
                capture_frame.insert(p);
        }
        EXPECT_EQ(frame, capture_frame);

        const JsonValue answer = parsed(pcdetail_answer(item, kPictureHost));
        // An ASSERT here returns from the whole test body, skipping the remaining items and the
        // item count check.
        ASSERT_EQ(answer.members().size(), 4u);
        // The key order of the 2023 and 2025 envelopes: api, data, ret, v.
        EXPECT_EQ(answer.members()[0].key, "api");
        EXPECT_EQ(answer.members()[1].key, "data");
        EXPECT_EQ(answer.members()[2].key, "ret");
        EXPECT_EQ(answer.members()[3].key, "v");
        // The answer's data is held against the res captures only, not against the whole page
        // context.
        expect_shaped_on(*answer.find("data"), res_captures);
    }
    EXPECT_EQ(pc_items, 3);
}

TEST(MarketsimModernForms, MobileFormsAreShapedOnThe2019Captures) {
    // The two page scripts each declare a detail object and a live object, parsed separately by
    // their declaration markers.
    const std::string first = capture("h5-DATA_Detail-Mdskip-mall-2019-01-multiprop.js");
    const std::string second = capture("h5-DATA_Detail-Mdskip-mall-2019-02-skupics.js");
    const JsonValue detail_a = object_after(first, "var _DATA_Detail");
    const JsonValue detail_b = object_after(second, "var _DATA_Detail");
    const JsonValue live_a = object_after(first, "var _DATA_Mdskip");
    const JsonValue live_b = object_after(second, "var _DATA_Mdskip");
    const JsonValue getdetail =
        parsed(answer_of_comment(capture("h5-getdetail-v6-mall-2019-09-singlesku.txt")));
    const JsonValue getdetail_live = parsed(
        JsonValue::text_of(getdetail.path({"data", "apiStack"})->elements()[0].find("value")));
    const JsonValue getdetail_mock =
        parsed(JsonValue::text_of(getdetail.path({"data", "mockData"})));

    // The catalog item used for the mobile forms; both the page and the getdetail answer are
    // written for it.
    const ModernSimItem* item = find_modern_item("586000000001");
    ASSERT_NE(item, nullptr);
    const std::string page = modern_mobile_page(*item, kPictureHost);
    expect_shaped_on(object_after(page, "var _DATA_Detail"), {&detail_a, &detail_b});
    expect_shaped_on(object_after(page, "var _DATA_Mdskip"), {&live_a, &live_b});
    // Both the capture and the simulator page must carry these declarations exactly, with spaces
    // around '=' and the opening brace.
    for (const std::string_view piece : {"var _DATA_Detail = {", "var _DATA_Mdskip = {"}) {
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    }

    const JsonValue answer = parsed(getdetail_answer(*item, kPictureHost));
    const JsonValue* stack = answer.path({"data", "apiStack"});
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->elements().size(), 1u);
    const JsonValue live = parsed(JsonValue::text_of(stack->elements()[0].find("value")));
    const JsonValue mock = parsed(JsonValue::text_of(answer.path({"data", "mockData"})));
    // The envelope as captured; its data shaped on the answer's and the pages' objects.
    ASSERT_EQ(answer.members().size(), getdetail.members().size());
    for (std::size_t i = 0; i < answer.members().size(); ++i)
        EXPECT_EQ(answer.members()[i].key, getdetail.members()[i].key);
    // The answer's data may draw its paths from the captured answer's data or from either page's
    // detail object.
    expect_shaped_on(*answer.find("data"), {getdetail.find("data"), &detail_a, &detail_b});
    expect_shaped_on(live, {&getdetail_live, &live_a, &live_b});
    expect_shaped_on(mock, {&getdetail_mock});
    EXPECT_EQ(JsonValue::text_of(answer.find("api")), JsonValue::text_of(getdetail.find("api")));
    EXPECT_EQ(answer.members()[0].key, getdetail.members()[0].key);
}

TEST(MarketsimModernForms, DescriptionAnswerWritesWhatTheCaptureWrites) {
    // The description answer is checked for a different catalog item than the getdetail answer.
    const ModernSimItem* item = find_modern_item("985000000001");
    ASSERT_NE(item, nullptr);
    const std::string sim = getdesc_answer(*item, kPictureHost);
    const std::string javadoc = capture("h5-getdesc-v6-2019-11-javadoc.txt");
    const JsonValue answer = parsed(sim);
    for (const std::string_view key : {"sellerId", "pcDescContent", "itemProperties", "anchors"}) {
        // The simulator must carry each key as a JSON member, while in the capture the quoted key
        // followed by ':' only has to appear somewhere in the text.
        EXPECT_NE(answer.path({"data", key}), nullptr) << key;
        EXPECT_NE(javadoc.find("\"" + std::string(key) + "\":"), std::string::npos) << key;
    }
    for (const std::string_view piece :
         {"{\"sellerId\":\"",
          "\"pcDescContent\":\"<p style=\\\"text-align:center;\\\"><img src=\\\"//",
          "align=\\\"absmiddle\\\" size=\\\"790x860\\\">", "\"itemProperties\":[{\"name\":\"",
          "\",\"value\":\"", "\"anchors\":[]}", "ret : [\"SUCCESS::调用成功\"]"}) {
        // The capture writes ret as "ret : [...]" and the simulator writes it as a JSON member, so
        // that one piece is turned into its JSON form before the simulator's text is searched.
        const std::string in_sim =
            piece.starts_with("ret : ") ? "\"ret\":[\"SUCCESS::调用成功\"]" : std::string(piece);
        EXPECT_NE(javadoc.find(piece), std::string::npos) << piece;
        EXPECT_NE(sim.find(in_sim), std::string::npos) << in_sim;
    }
}

// A request to the gateway as the handler sees it.
struct GatewayRequest {
    std::string api = "mtop.taobao.pcdetail.data.get";
    std::string version = "1.0";
    // Request data is built by the core's own helper, so the handler is fed exactly what the core
    // would send.
    std::string data = web::gateway_detail_data("985000000001");
    std::string token;  // "" for no cookie
    std::string cookie;
    std::string sign;  // "" for the right sign
};

class ModernGateway : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must start before routes are added; a failed start aborts the test here.
        ASSERT_TRUE(m_server.start());
        add_item_routes(m_server);
        // The gateway routes receive the shared block switch, so block_next calls made by the
        // tests reach the handlers.
        add_gateway_routes(m_server, m_block);
    }
    void TearDown() override { m_server.stop(); }

    Response call(const GatewayRequest& g) {
        // The fixed time string keeps every address, and so every sign, the same from run to run.
        web::GatewayCall call{gateway_host(m_server.https_port()),
                              std::string(kGatewayAppKey),
                              g.api,
                              g.version,
                              g.data,
                              g.token,
                              "1768313544313"};
        std::string address = web::gateway_address(call);
        if (!g.sign.empty()) {
            // The 6 skips "&sign="; the next 32 characters, the computed sign, are overwritten.
            // This needs a sign of exactly 32 characters in the address.
            const std::size_t at = address.find("&sign=") + 6;
            address.replace(at, 32, g.sign);
        }
        Request req;
        req.method = "GET";
        req.scheme = Scheme::Https;
        const std::size_t path_at = address.find("/h5/");
        const std::size_t query_at = address.find('?');
        // The path runs from "/h5/" up to '?' and the query is everything after it, mirroring how
        // the server splits an incoming target.
        req.path = address.substr(path_at, query_at - path_at);
        req.query = address.substr(query_at + 1);
        req.target = req.path + "?" + req.query;
        req.cookie = g.cookie;
        Response res;
        // The handler is looked up by method, scheme and path and called in-process, with no
        // socket. A missing route records a failure and returns an empty Response rather than
        // calling an empty handler.
        const Handler handler = m_server.route("GET", Scheme::Https, req.path);
        EXPECT_TRUE(handler);
        if (handler)
            handler(req, res);
        return res;
    }

    // The token a token answer handed out, and the cookie text that carries it back.
    static std::pair<std::string, std::string> token_of(const Response& res) {
        for (const Header& h : res.headers) {
            if (h.name == "Set-Cookie" && h.value.starts_with("_m_h5_tk=")) {
                // 9 is the length of "_m_h5_tk="; the value runs up to the first ';'. The token is
                // derived from that value by web::gateway_token.
                const std::string value = h.value.substr(9, h.value.find(';') - 9);
                return {web::gateway_token(value), "_m_h5_tk=" + value};
            }
        }
        // Without a token cookie both strings are empty; the expired-token test relies on this to
        // see whether a fresh token was handed out.
        return {};
    }

    Server m_server;
    // Held by shared pointer because the gateway routes keep their own reference to the same
    // switch.
    std::shared_ptr<ModernBlockSwitch> m_block = std::make_shared<ModernBlockSwitch>();
};

// C1's cookie with its hex digits, its time and its domain standing for themselves.
std::string cookie_shape(std::string text, std::string_view domain) {
    // Only the first occurrence of the domain is replaced by "D", before hex runs are scanned, so
    // hex letters inside the domain never join a run.
    const std::size_t d = text.find(domain);
    if (d != std::string::npos)
        text.replace(d, domain.size(), "D");
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j])))
            ++j;
        // Runs of at least 13 hex digits collapse: a 32-digit run becomes "H" and any other length
        // "N". Shorter runs such as "604800" stay as they are. For example, "_m_h5_tk=" followed
        // by 32 hex digits, '_' and 13 digits becomes "_m_h5_tk=H_N".
        if (j - i >= 13) {
            out += j - i == 32 ? "H" : "N";
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

TEST_F(ModernGateway, TokenAnswerAndCookiesAsCaptured) {
    const std::string errors = capture("mtop-errors-and-cookies-2019-2026.txt");
    // With the default request (no token, no cookie) the gateway must answer with the empty-token
    // envelope and set the token cookies.
    const Response first = call({});
    // E2: the same envelope for its own api.
    const std::string e2 = R"({"api":"mtop.taobao.livexadmin.datainf.oss.signature","data":{},)"
                           R"("ret":["FAIL_SYS_TOKEN_EMPTY::令牌为空"],"v":"1.0"})";
    // The capture shows this exact envelope text for another api, so the simulator's text can be
    // pinned byte for byte with only the api changed.
    ASSERT_NE(errors.find(e2), std::string::npos);
    EXPECT_EQ(first.body, R"({"api":"mtop.taobao.pcdetail.data.get","data":{},)"
                          R"("ret":["FAIL_SYS_TOKEN_EMPTY::令牌为空"],"v":"1.0"})");
    // C1's two token cookies, domain aside.
    const std::string c1 = errors.substr(errors.find("_m_h5_tk=b8ef"));
    // The token cookie ends before "; _m_h5_tk_enc", and the second cookie ends before the closing
    // quote and ';' of the captured header text.
    const std::string c1_tk = c1.substr(0, c1.find("; _m_h5_tk_enc"));
    const std::string c1_enc =
        c1.substr(c1.find("_m_h5_tk_enc="), c1.find("\";") - c1.find("_m_h5_tk_enc="));
    std::vector<std::string> set;
    for (const Header& h : first.headers) {
        if (h.name == "Set-Cookie")
            set.push_back(h.value);
    }
    // Exactly two Set-Cookie headers, the token cookie first and the _m_h5_tk_enc cookie second.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(cookie_shape(set[0], kGatewayCookieDomain), cookie_shape(c1_tk, "taobao.com"));
    EXPECT_EQ(cookie_shape(set[1], kGatewayCookieDomain), cookie_shape(c1_enc, "taobao.com"));
    // Pins the shape itself, so the equalities above cannot pass by both sides drifting the same
    // way.
    EXPECT_EQ(cookie_shape(c1_tk, "taobao.com"), "_m_h5_tk=H_N;Path=/;Domain=D;Max-Age=604800");

    // With the token: the item. A made-up token is taken for an expired one (E4, E5).
    const auto [token, cookie] = token_of(first);
    ASSERT_EQ(token.size(), 32u);
    GatewayRequest good;
    good.token = token;
    // The token cookie sits among other cookies, so the handler must pick _m_h5_tk out of a longer
    // header.
    good.cookie = "t=1; " + cookie + "; _m_h5_tk_enc=x";
    const Response item = call(good);
    const std::optional<web::GatewayEnvelope> envelope = web::read_gateway_envelope(item.body);
    ASSERT_TRUE(envelope.has_value());
    EXPECT_EQ(envelope->ret, web::GatewayRet::Success);
    EXPECT_EQ(envelope->message, "调用成功");

    GatewayRequest made_up = good;
    made_up.token = std::string(32, 'a');
    // The made-up value has the same shape as a real cookie, 32 hex characters then '_' and 13
    // digits, so it is rejected as expired rather than malformed.
    made_up.cookie = "_m_h5_tk=" + made_up.token + "_9999999999999";
    const Response expired = call(made_up);
    EXPECT_NE(expired.body.find(R"("ret":["FAIL_SYS_TOKEN_EXOIRED::令牌过期"])"),
              std::string::npos);
    EXPECT_NE(errors.find("FAIL_SYS_TOKEN_EXOIRED::令牌过期"), std::string::npos);
    // The expired answer also hands out a fresh token cookie.
    EXPECT_NE(token_of(expired).first, "");
}

TEST_F(ModernGateway, SignsThatDoNotHoldAreIllegalAccess) {
    // The real token and its cookie, shared by both cases.
    const auto [token, cookie] = token_of(call({}));
    struct Case {
        const char* name;
        GatewayRequest request;
    };
    GatewayRequest wrong_sign;
    wrong_sign.sign = std::string(32, '0');
    GatewayRequest other_token;
    other_token.token = std::string(32, 'b');  // the sign is made with another token
    Case cases[] = {{"wrong sign", wrong_sign}, {"sign of another token", other_token}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request.cookie = cookie;
        // The wrong-sign case has no token of its own and takes the real one, so only its sign is
        // off; the other-token case keeps its 'b' token while sending the real cookie.
        if (c.request.token.empty())
            c.request.token = token;
        const Response res = call(c.request);
        // Both failures answer with the same illegal-access envelope, with the api and version
        // still filled in.
        EXPECT_EQ(res.body, R"({"api":"mtop.taobao.pcdetail.data.get","data":{},)"
                            R"("ret":["FAIL_SYS_ILLEGAL_ACCESS::非法请求"],"v":"1.0"})");
    }
    EXPECT_NE(capture("mtop-errors-and-cookies-2019-2026.txt")
                  .find(R"("ret":["FAIL_SYS_ILLEGAL_ACCESS::非法请求"])"),
              std::string::npos);
}

TEST_F(ModernGateway, EachApiAnswersItsItemAndTheReadersReadIt) {
    const auto [token, cookie] = token_of(call({}));
    GatewayRequest detail;
    detail.token = token;
    detail.cookie = cookie;
    // The detail answer must be readable by the core's own reader, not just shaped like a capture.
    const std::optional<generation::ModernItem> pc =
        generation::read_pcdetail_answer(call(detail).body);
    ASSERT_TRUE(pc.has_value());
    EXPECT_EQ(pc->record.title, "2025秋冬新款 长毛皮毛一体拖鞋 \"\"居家\"\"保暖");
    EXPECT_EQ(pc->record.num, "21");  // 7 + 5 + 3 + 6; the whole item's entry says 200
    EXPECT_EQ(pc->record.price, "1490");
    EXPECT_TRUE(pc->category_to_choose);
    // Only the leading SKU entries are pinned.
    EXPECT_TRUE(pc->record.skuProps.starts_with("1390:6::1627207:25969677697;20549:9181973234;"));

    GatewayRequest mobile = detail;
    mobile.api = "mtop.taobao.detail.getdetail";
    mobile.version = "6.0";
    // The mobile api takes its item id as raw JSON data rather than through a data helper.
    mobile.data = R"({"itemNumId":"586000000001"})";
    const std::optional<generation::ModernItem> dress =
        generation::read_getdetail_answer(call(mobile).body);
    ASSERT_TRUE(dress.has_value());
    EXPECT_EQ(dress->record.cid, "50010850");
    EXPECT_EQ(dress->record.num, "9714");  // the mock says 100 a SKU
    EXPECT_EQ(dress->record.price, "146");
    EXPECT_EQ(dress->record.skuProps,
              "156:8135::20509:28314;1627207:3232483;146:873::20509:28315;1627207:28326;"
              "146:706::20509:28314;1627207:28326;");

    GatewayRequest desc = detail;
    desc.api = "mtop.taobao.detail.getdesc";
    desc.version = "6.0";
    desc.data = web::gateway_desc_data("985000000002");
    const std::string html = generation::getdesc_description(call(desc).body);
    EXPECT_TRUE(html.starts_with("<p style=\"text-align:center;\"><img src=\"//127.0.0.1:"));
    EXPECT_NE(html.find("/pics/good/985000000002-d2.png\""), std::string::npos);

    GatewayRequest missing = detail;
    missing.data = web::gateway_detail_data("985999999999");
    // An unknown id still gets a readable envelope, but its ret falls outside the recognised
    // codes.
    const std::optional<web::GatewayEnvelope> none = web::read_gateway_envelope(call(missing).body);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->ret, web::GatewayRet::Other);
}

TEST_F(ModernGateway, TheThreeBlockFormsAndTheirChecks) {
    const std::string errors = capture("mtop-errors-and-cookies-2019-2026.txt");
    const auto [token, cookie] = token_of(call({}));
    GatewayRequest asked;
    asked.token = token;
    asked.cookie = cookie;

    // E8's deny object, naming a check page of the simulator.
    m_block->block_next(ModernBlock::DenyObject, 1);
    const Response deny = call(asked);
    const JsonValue deny_object = parsed(deny.body);
    const JsonValue captured =
        parsed(errors.substr(errors.find("{\n  \"rgv587_flag\""),
                             errors.find("}\n\n=== E9") - errors.find("{\n  \"rgv587_flag\"") + 1));
    // Path sets are compared for equality, so the simulator's deny object has exactly the captured
    // members.
    EXPECT_EQ(paths_of(deny_object), paths_of(captured));
    EXPECT_EQ(JsonValue::text_of(deny_object.find("rgv587_flag")), "sm");
    const web::GatewayBlockForm deny_form = web::gateway_block_of(deny.body);
    EXPECT_EQ(deny_form.kind, web::GatewayBlock::DenyObject);
    EXPECT_TRUE(deny_form.address.ends_with("/markets/bx/deny_h5"));
    EXPECT_TRUE(deny_form.address.starts_with("https://login.shop.localhost:"));
    // One block only: the next request is answered.
    EXPECT_EQ(web::read_gateway_envelope(call(asked).body)->ret, web::GatewayRet::Success);

    // E10's codes with E11's address form, until a person passes the check.
    m_block->block_next(ModernBlock::UserValidate, -1);
    const Response validate = call(asked);
    const JsonValue validate_object = parsed(validate.body);
    const JsonValue* ret = validate_object.find("ret");
    ASSERT_NE(ret, nullptr);
    ASSERT_EQ(ret->elements().size(), 2u);
    // The two ret entries are joined with "; " so they match the capture's "error; ...\n" line as
    // a whole.
    const std::string e10 = ret->elements()[0].text() + "; " + ret->elements()[1].text();
    EXPECT_NE(errors.find("error; " + e10 + "\n"), std::string::npos) << e10;
    const web::GatewayBlockForm user = web::gateway_block_of(validate.body);
    EXPECT_EQ(user.kind, web::GatewayBlock::UserValidate);
    for (const std::string_view piece :
         {"/punish/punish:resource:template:baba:default_33233685.html?",
          "&action=deny&origin=https%3A%2F%2F",
          "%2Fh5%2Fmtop.taobao.pcdetail.data.get%2F1.0%2F%3Fjsv%3D2.6.1%26appKey%3D12574478%26t%"
          "3D"}) {
        EXPECT_NE(errors.find(piece), std::string::npos) << piece;
        EXPECT_NE(user.address.find(piece), std::string::npos) << piece;
    }
    EXPECT_EQ(web::gateway_block_of(call(asked).body).kind, web::GatewayBlock::UserValidate);
    // The check path runs from "/punish/" up to '?' and is looked up as its own https route.
    const std::string check_path = user.address.substr(user.address.find("/punish/"));
    const Handler check =
        m_server.route("GET", Scheme::Https, check_path.substr(0, check_path.find('?')));
    ASSERT_TRUE(check);
    Response passed;
    // An empty Request is enough to pass. The next call carries no x5sec cookie, so its success
    // shows the block was cleared on the server side.
    check(Request{}, passed);
    ASSERT_FALSE(passed.headers.empty());
    EXPECT_EQ(passed.headers[0].name, "Set-Cookie");
    EXPECT_TRUE(passed.headers[0].value.starts_with("x5sec="));
    EXPECT_EQ(web::read_gateway_envelope(call(asked).body)->ret, web::GatewayRet::Success);

    // FAIL_SYS_SESSION_EXPIRED with E3's text.
    m_block->block_next(ModernBlock::SessionExpired, 1);
    const std::optional<web::GatewayEnvelope> session =
        web::read_gateway_envelope(call(asked).body);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->ret, web::GatewayRet::SessionExpired);
    EXPECT_NE(errors.find("FAIL_SYS_SESSION_EXPIRED::" + session->message), std::string::npos);
    // One deny, two user-validate answers and one session answer give 4.
    EXPECT_EQ(m_block->served(), 4);
}

TEST_F(ModernGateway, ItemSourcesServeTodaysPagesAndTheCaptchaPage) {
    // Item pages are served on the plain http scheme.
    const Handler item88 = m_server.route("GET", Scheme::Http, kItemBasePathOnly);
    ASSERT_TRUE(item88);
    Request req;
    req.method = "GET";
    req.path = std::string(kItemBasePathOnly);
    req.query = "id=985000000003";
    Response page;
    item88(req, page);
    // The first header must give the HTML content type; with no headers the check compares an
    // empty string.
    EXPECT_EQ(page.headers.empty() ? "" : page.headers[0].value, "text/html; charset=utf-8");
    const std::optional<generation::ModernItem> wallet =
        generation::read_app_context_page(page.body);
    ASSERT_TRUE(wallet.has_value());
    EXPECT_EQ(wallet->record.num, "1");
    EXPECT_EQ(wallet->record.price, "6810");
    EXPECT_EQ(wallet->record.location_city, "九龙");

    // The data service checks its signature for today's ids too.
    const Handler item_get = m_server.route("POST", Scheme::Http, kItemGetPath);
    ASSERT_TRUE(item_get);
    std::string m;
    // The signature is the lowercase hex MD5 of the id followed by the app secret of the
    // credential whose app key ends in "99"; with no such credential m stays empty.
    for (const Credential& c : test_credentials()) {
        if (c.app_key.ends_with("99"))
            m = md5_lower_hex("586000000001" + std::string(c.app_secret));
    }
    Request post;
    post.method = "POST";
    post.path = std::string(kItemGetPath);
    post.body = "_id=586000000001&m=" + m;
    Response mobile;
    item_get(post, mobile);
    const std::optional<generation::ModernItem> dress =
        generation::read_mobile_page_2019(mobile.body);
    ASSERT_TRUE(dress.has_value());
    EXPECT_EQ(dress->record.num, "9714");
    // A signature that does not match gets status 403.
    post.body = "_id=586000000001&m=0";
    Response refused;
    item_get(post, refused);
    EXPECT_EQ(refused.status, 403);

    // An older item still gets its own page (GBK).
    req.query = "id=520000000001";
    Response older;
    item88(req, older);
    // Older items are still served, as non-empty pages without an app context.
    EXPECT_FALSE(generation::has_app_context(older.body));
    EXPECT_NE(older.body.size(), 0u);

    // E12's page in place of the item page, piece by piece.
    m_block->block_next(ModernBlock::CaptchaPage, 1);
    req.query = "id=985000000001";
    Response captcha;
    item88(req, captcha);
    std::string e12 = capture("mtop-errors-and-cookies-2019-2026.txt");
    // Searching starts at E12's heading, so each piece must appear in that section or after it.
    e12 = e12.substr(e12.find("=== E12"));
    for (const std::string_view piece :
         {"<script>sessionStorage.x5referer = window.location.href;\n",
          "window.location.replace(\"https://", "//item.htm/_____tmd__2fSUem.htm&x5step=1\");\n",
          "window._config_ = {\"action\":\"captcha\",\"url\":\"https://",
          "//item.htm/_____tmd_____/punish?x5secdata=", "__bx__item.taobao.com%2fitem.htm",
          "&x5step=1\"};\n", "</script><!--rgv587_flag:sm-->"}) {
        EXPECT_NE(e12.find(piece), std::string::npos) << piece;
        EXPECT_NE(captcha.body.find(piece), std::string::npos) << piece;
    }
    const web::GatewayBlockForm form = web::gateway_block_of(captcha.body);
    EXPECT_EQ(form.kind, web::GatewayBlock::CaptchaPage);
    EXPECT_NE(form.address.find("/_____tmd_____/punish?x5secdata="), std::string::npos);
    // The gateway is not blocked by a page block.
    Response after;
    item88(req, after);
    // The next page request is served normally with its app context.
    EXPECT_TRUE(generation::has_app_context(after.body));
}

// Over the wire: the gateway's host name, its certificate and its token cookie go through the
// request layer and the cookie store as they would for the real host.
TEST(MarketsimModernGatewayWire, TokenCookieComesBackToTheGateway) {
    // WebSim supplies a real server, request context and cookie store, so the exchange goes over
    // sockets.
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    add_item_routes(sim.server);
    add_gateway_routes(sim.server);
    web::GatewayCall call{gateway_host(sim.server.https_port()),
                          std::string(kGatewayAppKey),
                          std::string(web::kGatewayDetailApi),
                          std::string(web::kGatewayDetailVersion),
                          web::gateway_detail_data("985000000002"),
                          "",
                          "1768313544313"};
    const std::string address = web::gateway_address(call);
    // The first fetch carries no token and must be answered with the empty-token envelope.
    const web::Reply reply = web::fetch(sim.context(), web::HttpFetchTimedRequest(address));
    const std::string& first = reply.body;
    const std::string& headers = reply.headers;
    EXPECT_NE(first.find("FAIL_SYS_TOKEN_EMPTY::令牌为空"), std::string::npos) << first;
    // The token cookies, as the one store takes them from this answer.
    int taken = 0;
    for (std::size_t at = headers.find("Set-Cookie: "); at != std::string::npos;
         at = headers.find("Set-Cookie: ", at + 1)) {
        // 12 is the length of "Set-Cookie: "; each value runs up to the next CR or LF.
        const std::size_t from = at + 12;
        const std::string value = headers.substr(from, headers.find_first_of("\r\n", from) - from);
        // set_from_header reports whether the store took the cookie; both token cookies must be
        // taken for the gateway's host name.
        taken += sim.cookies.set_from_header(address, value) ? 1 : 0;
    }
    EXPECT_EQ(taken, 2);
    // The store is asked for what it would send to the gateway's /h5/ path, which tests its domain
    // and path matching.
    const std::string cookies = sim.cookies.cookies_for("https://" + call.host + "/h5/");
    const std::size_t at = cookies.find("_m_h5_tk=");
    ASSERT_NE(at, std::string::npos) << cookies;
    // Everything after "_m_h5_tk=" in the stored cookie text goes to gateway_token.
    call.token = web::gateway_token(cookies.substr(at + 9));
    web::Request again = web::HttpFetchTimedRequest(web::gateway_address(call));
    again.cookie = cookies;
    const std::string second = web::fetch(sim.context(), again).body;
    const std::optional<generation::ModernItem> item = generation::read_pcdetail_answer(second);
    ASSERT_TRUE(item.has_value()) << second.substr(0, 300);
    EXPECT_TRUE(item->mall);
    // The seller's own property (-1) keeps its pair: two SKUs, two keys.
    EXPECT_EQ(item->record.skuProps,
              "1578:0::-1:-2;1627207:1036564308;1578:11::-1:-1;1627207:1036564308;");
    // Stock is summed over the two SKUs of this item.
    EXPECT_EQ(item->record.num, "11");
}

}  // namespace
}  // namespace tovrel::marketsim
