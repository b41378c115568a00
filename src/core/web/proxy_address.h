#pragma once

#include <optional>
#include <string>
#include <string_view>

// A proxy for every request, written the way curl takes it: scheme://[user[:password]@]host:port
// with the scheme http, https, socks4, socks4a, socks5 or socks5h.

namespace tovrel::web {

/// A proxy taken apart; the password is never part of what is shown.
struct ProxyAddress {
    std::string scheme;    ///< lower case
    std::string user;      ///< "" without a user
    std::string password;  ///< "" without a password
    std::string host;      ///< a name, an IPv4 address or a bracketed IPv6 address
    int port = 0;

    /// scheme://host:port, what libcurl connects to (the credentials go to it apart).
    std::string url() const;
    /// scheme://[user[:***]@]host:port: the address as a log line or a window may show it.
    std::string shown() const;

    bool operator==(const ProxyAddress&) const = default;
};

/// Shown (title "信息：") when a proxy address cannot be read.
inline constexpr std::string_view kBadProxyText =
    "代理服务器地址无法识别，请写成 http://主机:端口 或 socks5://主机:端口";

/// Reads a proxy address (blanks around it ignored). Nullopt, with the reason in why when
/// given, for an empty text, an unknown scheme, a missing host or port, a port outside 1 to
/// 65535, or a control character or blank anywhere.
std::optional<ProxyAddress> parse_proxy(std::string_view text, std::string* why = nullptr);

/// The text with the password of a proxy address in it replaced by "***"; any other text as it
/// is. For every line that could carry a proxy address.
std::string mask_proxy_password(std::string_view text);

}  // namespace tovrel::web
