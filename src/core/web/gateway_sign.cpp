#include "core/web/gateway_sign.h"

#include "core/text/digest.h"
#include "core/text/markers.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kScriptVersion = "2.6.1";
constexpr std::string_view kDetailVersionOfData = "3.3.2";

bool unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// An item id goes into the JSON as a string; anything that could end that string is escaped.
std::string json_string_content(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out;
}

}  // namespace

std::string gateway_token(std::string_view cookie_value) {
    return std::string(cookie_value.substr(0, cookie_value.find('_')));
}

std::string gateway_sign(std::string_view token, std::string_view t, std::string_view app_key,
                         std::string_view data) {
    std::string base(token);
    base += '&';
    base += t;
    base += '&';
    base += app_key;
    base += '&';
    base += data;
    return text::Md5Hex(base);
}

std::string gateway_query_value(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        if (unreserved(c)) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

std::string gateway_address(const GatewayCall& call) {
    std::string address = "https://" + call.host + "/h5/" + text::ascii_lower(call.api) + "/" +
                          call.version + "/?jsv=" + std::string(kScriptVersion);
    address += "&appKey=" + gateway_query_value(call.app_key);
    address += "&t=" + gateway_query_value(call.t);
    address += "&sign=" + gateway_sign(call.token, call.t, call.app_key, call.data);
    address += "&api=" + gateway_query_value(call.api);
    address += "&v=" + gateway_query_value(call.version);
    address += "&type=json&dataType=json";
    address += "&data=" + gateway_query_value(call.data);
    return address;
}

std::string gateway_detail_data(std::string_view item_id) {
    return "{\"id\":\"" + json_string_content(item_id) + "\",\"detail_v\":\"" +
           std::string(kDetailVersionOfData) + "\"}";
}

std::string gateway_desc_data(std::string_view item_id) {
    return "{\"id\":\"" + json_string_content(item_id) + "\",\"type\":\"1\"}";
}

}  // namespace tovrel::web
