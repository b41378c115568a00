#pragma once

#include <string>
#include <string_view>

// The marketplace's signed data gateway: the token its cookie carries, the sign of a request
// and the request's address. Pure functions; the host and the app key come from the caller.

namespace tovrel::web {

/// The cookie that carries the gateway's token (and its expiry after a "_").
inline constexpr std::string_view kGatewayTokenCookie = "_m_h5_tk";
/// The detail data of today's PC item pages.
inline constexpr std::string_view kGatewayDetailApi = "mtop.taobao.pcdetail.data.get";
inline constexpr std::string_view kGatewayDetailVersion = "1.0";
/// The 2019 mobile detail data.
inline constexpr std::string_view kGatewayMobileDetailApi = "mtop.taobao.detail.getdetail";
inline constexpr std::string_view kGatewayMobileDetailVersion = "6.0";
/// The item description.
inline constexpr std::string_view kGatewayDescApi = "mtop.taobao.detail.getdesc";
inline constexpr std::string_view kGatewayDescVersion = "6.0";

/// The token of a `_m_h5_tk` cookie value: the text up to its first "_" (all of it without
/// one); "" for no cookie.
std::string gateway_token(std::string_view cookie_value);

/// md5(token + "&" + t + "&" + app_key + "&" + data) in lower-case hex; data is the exact JSON
/// text that goes, URL-encoded, into the address.
std::string gateway_sign(std::string_view token, std::string_view t, std::string_view app_key,
                         std::string_view data);

/// One request to the gateway.
struct GatewayCall {
    std::string host;     ///< host[:port]
    std::string app_key;  ///< the web app key
    std::string api;      ///< e.g. kGatewayDetailApi, case as the gateway names it
    std::string version;  ///< e.g. "1.0"
    std::string data;     ///< the request's JSON text
    std::string token;    ///< gateway_token of the cookie, "" before the first answer
    std::string t;        ///< the time in milliseconds, as text
};

/// "https://<host>/h5/<api lower-case>/<version>/?jsv=2.6.1&appKey=…&t=…&sign=…&api=<api>
/// &v=<version>&type=json&dataType=json&data=<data URL-encoded>".
std::string gateway_address(const GatewayCall& call);

/// The value percent-encoded as a query value: everything but letters, digits and "-._~".
std::string gateway_query_value(std::string_view value);

/// The detail request's data: {"id":"<id>","detail_v":"3.3.2"}.
std::string gateway_detail_data(std::string_view item_id);

/// The description request's data: {"id":"<id>","type":"1"}.
std::string gateway_desc_data(std::string_view item_id);

}  // namespace tovrel::web
