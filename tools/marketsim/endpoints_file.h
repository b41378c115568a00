#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tovrel::marketsim {

/// Path of the login page on the https listener (LoginPageUrl points here).
inline constexpr std::string_view kLoginPath = "/member/login.jhtml";

/// Host of the login page. It lies under the shops' domain, as the marketplace's login page
/// shares its registrable domain with the shops, so the cookies it sets reach the listing
/// requests; every name under "localhost" is the loopback address to browsers and to curl.
inline constexpr std::string_view kLoginHost = "login.shop.localhost";

/// File name of the authority's PEM, written next to endpoints.ini.
inline constexpr std::string_view kCaFileName = "marketsim-ca.pem";

/// What endpoints.ini says about a running simulator.
struct EndpointsConfig {
    int http_port = 0;
    int https_port = 0;
    std::filesystem::path ca_bundle;
    std::string pool_key;
    std::string item_base_cipher;
};

/// The text of options/endpoints.ini (ASCII, "Key=value" lines, LF line ends).
std::string endpoints_ini_text(const EndpointsConfig& config);

/// Writes bytes to a file, creating its folder; false with the reason in `error` when it fails.
bool write_file_bytes(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error = nullptr);

}  // namespace tovrel::marketsim
