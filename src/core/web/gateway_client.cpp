#include "core/web/gateway_client.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/web/fetch.h"
#include "core/web/gateway_sign.h"

namespace tovrel::web {
namespace {

constexpr std::chrono::seconds kGatewayTimeout{30};
constexpr std::string_view kGatewayAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
constexpr std::string_view kGatewayHeaders = "Accept: application/json\r\n";

std::string now_ms_text() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

bool is_token_answer(GatewayRet ret) {
    return ret == GatewayRet::TokenEmpty || ret == GatewayRet::TokenExpired;
}

// One request, read into the answer; true when it was a token answer worth a second try.
bool ask_once(const WebContext& ctx, const GatewayCall& call, GatewayAnswer& out) {
    const Reply reply = fetch(ctx, gateway_request(gateway_address(call)));
    ++out.requests;
    out.timed_out = reply.timed_out;
    out.body = reply.ok ? reply.body : std::string();
    out.envelope = GatewayEnvelope{};
    out.block = GatewayBlockForm{};
    if (!reply.ok) {
        out.outcome = GatewayOutcome::NoAnswer;
        return false;
    }
    // The block forms first: the user-validate answer is an envelope too.
    out.block = gateway_block_of(out.body);
    if (out.block.kind != GatewayBlock::None) {
        out.outcome = GatewayOutcome::Blocked;
        return false;
    }
    std::optional<GatewayEnvelope> envelope = read_gateway_envelope(out.body);
    if (!envelope) {
        out.outcome = GatewayOutcome::NoAnswer;
        return false;
    }
    out.envelope = std::move(*envelope);
    out.outcome =
        out.envelope.ret == GatewayRet::Success ? GatewayOutcome::Success : GatewayOutcome::Failed;
    return is_token_answer(out.envelope.ret);
}

}  // namespace

Request gateway_request(std::string_view address) {
    Request r;
    r.url = std::string(address);
    r.address = AddressForm::Rebuilt;
    r.headers = std::string(kGatewayHeaders);
    r.defaults = HeaderDefaults::BrowserByName;
    r.user_agent = std::string(kGatewayAgent);
    r.cookies = CookiePolicy::Store;
    r.timeout = kGatewayTimeout;
    // The gateway answers UTF-8 JSON whatever charset its header names.
    r.decoding = BodyDecoding::Utf8;
    return r;
}

std::string stored_gateway_token(const CookieStore& cookies, std::string_view host) {
    const std::string sent = cookies.cookies_for("https://" + std::string(host) + "/h5/");
    const std::string name = std::string(kGatewayTokenCookie) + "=";
    std::size_t at = 0;
    while (at < sent.size()) {
        const std::size_t end = std::min(sent.find("; ", at), sent.size());
        const std::string_view pair(sent.data() + at, end - at);
        if (pair.starts_with(name))
            return gateway_token(pair.substr(name.size()));
        at = end + 2;
    }
    return {};
}

GatewayAnswer call_gateway(const WebContext& ctx, std::string_view api, std::string_view version,
                           std::string_view data) {
    const Endpoints& endpoints = ctx.endpoints;
    GatewayCall call{
        endpoints.GatewayHost, endpoints.GatewayAppKey,
        std::string(api),      std::string(version),
        std::string(data),     stored_gateway_token(ctx.cookies, endpoints.GatewayHost),
        now_ms_text()};
    GatewayAnswer out;
    if (endpoints.GatewayHost.empty())
        return out;
    if (!ask_once(ctx, call, out))
        return out;
    // The token answer set a fresh token in the store; one more try with it, never more.
    call.token = stored_gateway_token(ctx.cookies, endpoints.GatewayHost);
    call.t = now_ms_text();
    ask_once(ctx, call, out);
    return out;
}

}  // namespace tovrel::web
