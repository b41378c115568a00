#include "core/web/gateway_sign.h"

#include <string>

#include <gtest/gtest.h>

#include "core/text/literal_replace.h"
#include "support/temp_home.h"

// The sign and the address, checked against requests that browsers really sent: the time,
// app key, data and sign are read from the captures; the tokens, which only the cookie
// headers of the same sources held, from the captures' notes.
namespace tovrel::web {
namespace {

std::string capture(std::string_view name) {
    return test::read_fixture("realpages/modern/" + std::string(name));
}

std::string between(std::string_view text, std::string_view left, std::string_view right) {
    const std::size_t at = text.find(left);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + left.size();
    const std::size_t to = text.find(right, from);
    return std::string(text.substr(from, to == std::string_view::npos ? to : to - from));
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct SignSample {
    std::string name;
    std::string token;
    std::string t;
    std::string app_key;
    std::string data;
    std::string sign;
};

std::vector<SignSample> samples() {
    const std::string notes = capture("README.md");
    const std::string errors = capture("mtop-errors-and-cookies-2019-2026.txt");
    const std::string requests = capture("mtop-request-samples-2019-2026.txt");
    std::vector<SignSample> out;

    // E3 logged the signed text itself: "&<t>&<appKey>&<data>" with the empty token.
    const std::string base = between(errors, "sign签名字符串:", "\n");
    const std::size_t second = base.find('&', 1);
    const std::size_t third = base.find('&', second + 1);
    out.push_back({"E3", "", base.substr(1, second - 1),
                   base.substr(second + 1, third - second - 1), base.substr(third + 1),
                   between(errors, "'sign': '", "'")});

    // R1: a copied address; its data holds the author's page placeholder, page 1 signs.
    const std::string r1 = between(requests, "curl '", "'");
    std::string r1_data = percent_decoded(between(r1, "&data=", "&"));
    r1_data = text::replace_every(r1_data, "{$page}", "1");
    out.push_back({"R1", between(notes, "R1 token ", " "), between(r1, "&t=", "&"),
                   between(r1, "appKey=", "&"), r1_data, between(r1, "&sign=", "&")});

    // R3: Python tuples; the data's backslashes are doubled by the Python literal.
    std::string r3_data = between(requests, "('data', '", "'),");
    r3_data = text::replace_every(r3_data, "\\\\", "\\");
    out.push_back({"R3", between(notes, "R3 token ", " "), between(requests, "('t', '", "'"),
                   between(requests, "('appKey', '", "'"), r3_data,
                   between(requests, "('sign', '", "'")});
    return out;
}

TEST(gateway_sign, SignsAsTheRealRequests) {
    const std::vector<SignSample> cases = samples();
    ASSERT_EQ(cases.size(), 3u);
    for (const SignSample& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.t.size(), 13u);
        ASSERT_EQ(c.sign.size(), 32u);
        EXPECT_EQ(c.app_key, "12574478");
        EXPECT_EQ(gateway_sign(c.token, c.t, c.app_key, c.data), c.sign);
    }
    EXPECT_EQ(cases[0].data, "{}");
    EXPECT_EQ(cases[0].token, "");
    EXPECT_EQ(cases[1].token.size(), 32u);
}

TEST(gateway_sign, TokenOfTheCookie) {
    // The Set-Cookie form of the captures (C1): hex, "_", the expiry in milliseconds.
    const std::string cookies = capture("mtop-errors-and-cookies-2019-2026.txt");
    const std::string value = between(cookies, "_m_h5_tk=b8ef", ";");
    ASSERT_FALSE(value.empty());
    EXPECT_EQ(gateway_token("b8ef" + value), "b8ef287e7323a9c3421ee260dd6a1423");
    EXPECT_EQ(gateway_token(""), "");
    EXPECT_EQ(gateway_token("abc"), "abc");
    EXPECT_EQ(gateway_token("_1649138215682"), "");
}

TEST(gateway_sign, AddressInTheGatewaysForm) {
    GatewayCall call;
    call.host = "h5api.m.taobao.com";
    call.app_key = "12574478";
    call.api = "mtop.taobao.pcdetail.data.get";
    call.version = "1.0";
    call.data = gateway_detail_data("693469008511");
    call.token = "";
    call.t = "1726710510159";
    const std::string address = gateway_address(call);
    EXPECT_EQ(address,
              "https://h5api.m.taobao.com/h5/mtop.taobao.pcdetail.data.get/1.0/?jsv=2.6.1"
              "&appKey=12574478&t=1726710510159&sign=" +
                  gateway_sign("", call.t, call.app_key, call.data) +
                  "&api=mtop.taobao.pcdetail.data.get&v=1.0&type=json&dataType=json"
                  "&data=%7B%22id%22%3A%22693469008511%22%2C%22detail_v%22%3A%223.3.2%22%7D");
    // The blocked request of E11 asked with the same data, encoded the same way: its address
    // stands encoded once more in the block's origin, its data going on with more members.
    const std::string blocked = capture("mtop-errors-and-cookies-2019-2026.txt");
    std::string data = address.substr(address.find("&data=") + 6);
    data = data.substr(0, data.size() - 3);  // the closing brace
    EXPECT_NE(blocked.find("%26data%3D" + text::replace_every(data, "%", "%25") + "%252C"),
              std::string::npos);

    // The path is lower-case, api= keeps the case it was given (R1's form).
    call.api = "mtop.taobao.daren.agency.anchorData.anchorDetail";
    call.host = "127.0.0.1:8443";
    const std::string mixed = gateway_address(call);
    EXPECT_TRUE(mixed.starts_with(
        "https://127.0.0.1:8443/h5/mtop.taobao.daren.agency.anchordata.anchordetail/1.0/?"));
    EXPECT_NE(mixed.find("&api=mtop.taobao.daren.agency.anchorData.anchorDetail&"),
              std::string::npos);
}

TEST(gateway_sign, RequestData) {
    EXPECT_EQ(gateway_detail_data("985061667610"), R"({"id":"985061667610","detail_v":"3.3.2"})");
    EXPECT_EQ(gateway_desc_data("985061667610"), R"({"id":"985061667610","type":"1"})");
    // Nothing in an id can end its string.
    EXPECT_EQ(gateway_desc_data("1\"2\\3"), R"({"id":"1\"2\\3","type":"1"})");
    EXPECT_EQ(gateway_query_value("a b/~é"), "a%20b%2F~%C3%A9");
}

}  // namespace
}  // namespace tovrel::web
