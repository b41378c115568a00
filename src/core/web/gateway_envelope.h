#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/json_value.h"

// The data gateway's answers: the envelope every answer comes in ({"api","v","ret","data"},
// as JSON or wrapped in a JSONP call), what its first ret code means, and the three forms in
// which the marketplace blocks a request and names where a person must verify.

namespace tovrel::web {

/// The meaning of an answer's first ret code.
enum class GatewayRet {
    Success,         ///< SUCCESS
    TokenEmpty,      ///< FAIL_SYS_TOKEN_EMPTY: ask again with the token the answer set
    TokenExpired,    ///< FAIL_SYS_TOKEN_EXOIRED (the gateway's spelling): likewise
    SessionExpired,  ///< FAIL_SYS_SESSION_EXPIRED: the login is gone
    UserValidate,    ///< FAIL_SYS_USER_VALIDATE: a person must pass a check
    IllegalAccess,   ///< FAIL_SYS_ILLEGAL_ACCESS: the sign did not hold
    Other,           ///< any other code
};

/// The meaning of a ret code ("FAIL_SYS_TOKEN_EMPTY", without its "::text").
GatewayRet gateway_ret_of(std::string_view code);

/// One answer's envelope.
struct GatewayEnvelope {
    GatewayRet ret = GatewayRet::Other;
    std::string code;      ///< the first ret entry up to its first "::" ("" when there is none)
    std::string message;   ///< the first ret entry after its first "::"
    std::string api;       ///< the api the answer names
    text::JsonValue data;  ///< the data object (null when absent)
};

/// The envelope of an answer (JSON, or JSON inside a JSONP call or a comment); nothing when
/// the answer holds no JSON object with a ret list.
std::optional<GatewayEnvelope> read_gateway_envelope(std::string_view answer);

/// How the marketplace blocked a request.
enum class GatewayBlock {
    None,
    DenyObject,    ///< {"rgv587_flag":"sm","url":"…"} in place of the answer
    UserValidate,  ///< a FAIL_SYS_USER_VALIDATE answer; its data names the check's address
    CaptchaPage,   ///< an HTML page with window._config_ {"action":"captcha","url":"…"}
};

/// A block and the address where a person passes it ("" when the answer names none, or names
/// something other than a web address).
struct GatewayBlockForm {
    GatewayBlock kind = GatewayBlock::None;
    std::string address;
};

/// The block form of a gateway answer or of a page served in place of an item page.
GatewayBlockForm gateway_block_of(std::string_view answer);

}  // namespace tovrel::web
