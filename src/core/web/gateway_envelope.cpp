#include "core/web/gateway_envelope.h"

#include <utility>

#include "core/text/markers.h"

namespace tovrel::web {
namespace {

using text::JsonValue;

struct RetMeaning {
    std::string_view code;
    GatewayRet ret;
};
// clang-format off
constexpr RetMeaning kRetMeanings[] = {
    {"SUCCESS",                  GatewayRet::Success},
    {"FAIL_SYS_TOKEN_EMPTY",     GatewayRet::TokenEmpty},
    {"FAIL_SYS_TOKEN_EXOIRED",   GatewayRet::TokenExpired},
    {"FAIL_SYS_TOKEN_EXPIRED",   GatewayRet::TokenExpired},
    {"FAIL_SYS_SESSION_EXPIRED", GatewayRet::SessionExpired},
    {"FAIL_SYS_USER_VALIDATE",   GatewayRet::UserValidate},
    {"FAIL_SYS_ILLEGAL_ACCESS",  GatewayRet::IllegalAccess},
};
// clang-format on

constexpr std::string_view kSeparator = "::";
constexpr std::string_view kDenyFlag = "rgv587_flag";
constexpr std::string_view kPageConfig = "window._config_";
constexpr std::string_view kPageFlag = "<!--rgv587_flag:sm-->";

// The first JSON object of an answer: the answer itself, or the argument of a JSONP call, or
// an object inside a comment.
std::optional<JsonValue> first_object(std::string_view answer) {
    const std::size_t brace = answer.find('{');
    if (brace == std::string_view::npos)
        return std::nullopt;
    std::optional<JsonValue> value = text::json_parse_prefix(answer.substr(brace));
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

// A check's address as the login window may open it: a web address, a protocol-relative one
// taken as https; anything else ("javascript:", "file:", "data:" …) is no address, since
// the answer that names it may come from anyone between us and the marketplace.
std::string check_address(std::string address) {
    address = std::string(text::trim(address));
    if (address.starts_with("//"))
        return "https:" + address;
    std::string scheme = address.substr(0, address.find(':'));
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if ((scheme == "https" || scheme == "http") && address.substr(scheme.size()).starts_with("://"))
        return address;
    return {};
}

// A check's address in a user-validate answer: the data's url, else the envelope's own.
std::string validate_address(const JsonValue& answer) {
    std::string address = JsonValue::text_of(answer.path({"data", "url"}));
    return address.empty() ? JsonValue::text_of(answer.find("url")) : address;
}

}  // namespace

GatewayRet gateway_ret_of(std::string_view code) {
    for (const RetMeaning& meaning : kRetMeanings) {
        if (meaning.code == code)
            return meaning.ret;
    }
    return GatewayRet::Other;
}

std::optional<GatewayEnvelope> read_gateway_envelope(std::string_view answer) {
    std::optional<JsonValue> object = first_object(answer);
    if (!object)
        return std::nullopt;
    const JsonValue* ret = object->find("ret");
    if (ret == nullptr || !ret->is_array())
        return std::nullopt;
    GatewayEnvelope out;
    const std::string first = ret->elements().empty() ? std::string() : ret->elements()[0].text();
    const std::size_t cut = first.find(kSeparator);
    out.code = first.substr(0, cut);
    out.message = cut == std::string::npos ? std::string() : first.substr(cut + kSeparator.size());
    out.ret = gateway_ret_of(out.code);
    out.api = JsonValue::text_of(object->find("api"));
    if (const JsonValue* data = object->find("data"); data != nullptr)
        out.data = *data;
    return out;
}

GatewayBlockForm gateway_block_of(std::string_view answer) {
    // The page form stands in for an item page: a script that sets the check's address.
    const std::string_view trimmed = text::trim(answer);
    if (answer.find(kPageFlag) != std::string_view::npos ||
        (answer.find(kPageConfig) != std::string_view::npos && !trimmed.starts_with('{'))) {
        const std::optional<JsonValue> config = text::json_object_after(answer, kPageConfig);
        return {GatewayBlock::CaptchaPage,
                check_address(config ? JsonValue::text_of(config->find("url")) : std::string())};
    }
    const std::optional<JsonValue> object = first_object(answer);
    if (!object)
        return {};
    if (object->find(kDenyFlag) != nullptr)
        return {GatewayBlock::DenyObject, check_address(JsonValue::text_of(object->find("url")))};
    const JsonValue* ret = object->find("ret");
    if (ret != nullptr && ret->is_array()) {
        // The check's code may stand in any entry, the first naming the kind of check.
        for (const JsonValue& entry : ret->elements()) {
            const std::string code = entry.text().substr(0, entry.text().find(kSeparator));
            if (gateway_ret_of(code) == GatewayRet::UserValidate)
                return {GatewayBlock::UserValidate, check_address(validate_address(*object))};
        }
    }
    return {};
}

}  // namespace tovrel::web
