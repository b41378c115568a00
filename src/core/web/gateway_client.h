#pragma once

#include <string>
#include <string_view>

#include "core/web/gateway_envelope.h"
#include "core/web/request.h"
#include "core/web/web_context.h"

// Asks the marketplace's signed data gateway: signs the request with the token the one cookie
// store holds, and when the gateway answers that the token is missing or has run out (setting a
// fresh one), asks once more with the fresh token. Every call goes through fetch(), so the
// program's spacing, proxy, time limits, reply caps and cancel apply as to any other request.

namespace tovrel::web {

/// What one gateway call came to.
enum class GatewayOutcome {
    Success,   ///< a SUCCESS answer; its data is in the envelope
    Failed,    ///< an answer with another ret code (a token answer after the retry included)
    Blocked,   ///< a block form in place of the answer; block names where a person passes it
    NoAnswer,  ///< no reply (a failure, a cancel, a time-out) or a reply that is no answer
};

/// The answer of one gateway call.
struct GatewayAnswer {
    GatewayOutcome outcome = GatewayOutcome::NoAnswer;
    std::string body;          ///< the last reply's text (UTF-8)
    GatewayEnvelope envelope;  ///< the last reply's envelope (ret Other and no data without one)
    GatewayBlockForm block;    ///< the block form when outcome is Blocked
    bool timed_out = false;    ///< the last request ran out of time
    int requests = 0;          ///< requests sent: 1, or 2 after a token answer
};

/// The request a gateway address goes out with: https as addressed, UTF-8 body, the store's
/// cookies sent and the reply's kept, 30 s in all.
Request gateway_request(std::string_view address);

/// The `_m_h5_tk` token the store holds for the gateway host ("" when there is none).
std::string stored_gateway_token(const CookieStore& cookies, std::string_view host);

/// Asks api/version with the JSON text data at the context's GatewayHost with its
/// GatewayAppKey; one retry with the fresh token after a token answer.
GatewayAnswer call_gateway(const WebContext& ctx, std::string_view api, std::string_view version,
                           std::string_view data);

}  // namespace tovrel::web
