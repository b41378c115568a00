#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrel::web {

/// The outside services the program addresses, from options/endpoints.ini. Hosts are written
/// host[:port]; LoginPageUrl is a full https address. An empty value means "not configured".
struct Endpoints {
    std::string MarketItemHost = "item.taobao.com";
    std::string MallItemHost = "detail.tmall.com";
    std::string ShortLinkHost = "m.tb.cn";  ///< the marketplace's short links for sharing items
    std::string MobileDetailHost = "hws.m.taobao.com";
    std::string SkuSkipHost = "detailskip.taobao.com";
    std::string PropsToolHost = "open.taobao.com";
    std::string OpenApiGateway = "gw.api.taobao.com";
    std::string LoginPageUrl = "https://login.taobao.com/member/login.jhtml";
    std::string GatewayHost = "h5api.m.taobao.com";  ///< the signed data gateway, over https
    std::string MakerService;
    std::string ItemGetService;
    std::string CategoryService;
    std::string CaBundle;  ///< PEM of extra trusted authorities; "" trusts the system's only
    std::string PoolKey;
    std::string ItemBaseCipher;
    std::string GatewayAppKey = "12574478";  ///< the web app key the data gateway's requests carry
    std::string KeepAlive = "1";  ///< "0": every request on a new connection, closed after it
    std::string ItemSeconds;      ///< the most seconds one item of a run may take; "" the default
    std::string RequestSeconds;   ///< the most seconds one request may take; "" its own time-out
    std::string KeptMegabytes;    ///< the most a run keeps for reuse, in MB; "" the default
};

/// False when endpoints.ini turns keeping connections alive off.
bool keeps_connections_alive(const Endpoints& endpoints);

/// How long one item of a run may take when endpoints.ini does not say.
inline constexpr std::chrono::seconds kDefaultItemTime{300};

/// The time one item of a run may take: ItemSeconds when it is a whole number from 1 to
/// 86400, else kDefaultItemTime.
std::chrono::seconds item_time_limit(const Endpoints& endpoints);

/// The time one request may take besides its own time-out: RequestSeconds when it is a whole
/// number from 1 to 86400, else nothing (each request keeps its own time-out alone).
std::optional<std::chrono::seconds> request_time_limit(const Endpoints& endpoints);

/// How many bytes a run may keep for reuse when endpoints.ini does not say.
inline constexpr std::size_t kDefaultKeptBytes = 64u << 20;

/// The bytes a run may keep for reuse between its items (the category answers): KeptMegabytes
/// MB when it is a whole number from 1 to 4096, else kDefaultKeptBytes.
std::size_t kept_bytes_limit(const Endpoints& endpoints);

/// Endpoints as loaded, and the one message to show when the file could not be used.
struct EndpointsLoad {
    Endpoints endpoints;
    std::string message;  ///< "" when the file was read or is missing
};

/// home/options/endpoints.ini.
std::filesystem::path endpoints_file(const std::filesystem::path& home);

/// Parses the file text over the defaults; nothing, with the reason in error, when a line is
/// neither a [section], a key=value, a ";" comment nor blank, or the text is not ASCII.
std::optional<Endpoints> parse_endpoints(std::string_view text, std::string* error = nullptr);

/// Loads home/options/endpoints.ini. A missing file gives the defaults silently; a file that
/// cannot be read or parsed gives the defaults and a message. A relative CaBundle is taken
/// relative to the options folder.
EndpointsLoad load_endpoints(const std::filesystem::path& home);

}  // namespace tovrel::web
