/*
 * Turns the data gateway's raw answer texts into an item or a description. Each public reader
 * first runs the shared success check. That check parses the envelope and keeps it only when its
 * ret is Success and its data is a JSON object; any other answer gives nothing or an empty string.
 * The detail reader also takes live data from the first apiStack entry before handing both to the
 * 2019 mobile reader.
 */
#include "core/generation/item/gateway_answers.h"

#include "core/web/gateway_envelope.h"

namespace tovrel::generation {
namespace {

using web::GatewayEnvelope;
using web::GatewayRet;
using web::read_gateway_envelope;

using text::JsonValue;

std::optional<GatewayEnvelope> success(std::string_view answer) {
    std::optional<GatewayEnvelope> envelope = read_gateway_envelope(answer);
    if (!envelope || envelope->ret != GatewayRet::Success || !envelope->data.is_object())
        return std::nullopt;
    return envelope;
}

}  // namespace

std::optional<ModernItem> read_pcdetail_answer(std::string_view answer) {
    const std::optional<GatewayEnvelope> envelope = success(answer);
    if (!envelope)
        return std::nullopt;
    return read_modern_res(envelope->data);
}

std::optional<ModernItem> read_getdetail_answer(std::string_view answer) {
    const std::optional<GatewayEnvelope> envelope = success(answer);
    if (!envelope)
        return std::nullopt;
    std::optional<JsonValue> live;
    // Only the first apiStack entry is looked at. Its value may be a JSON text, parsed here, or an
    // object already. Anything else leaves live empty, and the reader then gets a null pointer.
    if (const JsonValue* stack = envelope->data.find("apiStack");
        stack != nullptr && !stack->elements().empty()) {
        const JsonValue* value = stack->elements()[0].find("value");
        if (value != nullptr && value->kind() == text::JsonKind::String)
            live = text::json_parse(value->text());
        else if (value != nullptr && value->is_object())
            live = *value;
    }
    // The pointer refers to the local live, so it is valid only for the length of this call.
    return read_mobile_detail_2019(envelope->data, live ? &*live : nullptr);
}

std::string getdesc_description(std::string_view answer) {
    const std::optional<GatewayEnvelope> envelope = success(answer);
    if (!envelope)
        return {};
    return JsonValue::text_of(envelope->data.find("pcDescContent"));
}

}  // namespace tovrel::generation
