/*
 * Produces the text of endpoints.ini for a running simulator and writes bytes to disk. The
 * [ENDPOINTS] section has one line per kEndpointKeys entry, in table order. Each value_for result
 * comes from the configured http or https port, or for the gateway and the login page from a named
 * host on the https port. [TLS] and [KEYS] follow with the CA bundle path, the key strings and the
 * gateway app key. write_file_bytes creates the parent folders and replaces the file whole.
 */
#include "marketsim/endpoints_file.h"

#include <fstream>
#include <system_error>

#include "marketsim/gateway_routes.h"

namespace tovrel::marketsim {

namespace {

// How a key's value is written: host:port on one of the listeners, or a full https address.
enum class Form { HttpHost, HttpsHost, HttpsLoginUrl, HttpsGatewayHost };

// Pairs an ini key with the form its value takes.
struct EndpointKey {
    const char* key;
    Form form;
};

// The per-SKU stock service and the data gateway are called over https and the login page is a
// full https address; every other service is reached over plain http.
// clang-format off
const EndpointKey kEndpointKeys[] = {
    {"MarketItemHost",   Form::HttpHost},
    {"MallItemHost",     Form::HttpHost},
    {"MobileDetailHost", Form::HttpHost},
    {"SkuSkipHost",      Form::HttpsHost},
    {"PropsToolHost",    Form::HttpHost},
    {"OpenApiGateway",   Form::HttpHost},
    {"LoginPageUrl",     Form::HttpsLoginUrl},
    {"MakerService",     Form::HttpHost},
    {"ItemGetService",   Form::HttpHost},
    {"CategoryService",  Form::HttpHost},
    {"ShortLinkHost",    Form::HttpHost},
    {"GatewayHost",      Form::HttpsGatewayHost},
};
// clang-format on

std::string value_for(Form form, const EndpointsConfig& config) {
    const std::string http = "127.0.0.1:" + std::to_string(config.http_port);
    const std::string https = "127.0.0.1:" + std::to_string(config.https_port);
    switch (form) {
        case Form::HttpHost:
            return http;
        case Form::HttpsHost:
            return https;
        case Form::HttpsGatewayHost:
            // The gateway is named by its host name rather than the loopback address, still on the
            // https port.
            return gateway_host(config.https_port);
        case Form::HttpsLoginUrl:
            return "https://" + std::string(kLoginHost) + ":" + std::to_string(config.https_port) +
                   std::string(kLoginPath);
    }
    // This is reached only by a Form value outside the enumerators, and it keeps the function from
    // ending without a return.
    return http;
}

}  // namespace

std::string endpoints_ini_text(const EndpointsConfig& config) {
    std::string out = "[ENDPOINTS]\n";
    for (const EndpointKey& k : kEndpointKeys) {
        out += k.key;
        out += '=';
        out += value_for(k.form, config);
        out += '\n';
    }
    // The path is written with string() and no quoting.
    out += "[TLS]\nCaBundle=" + config.ca_bundle.string() + "\n";
    out += "[KEYS]\nPoolKey=" + config.pool_key + "\n";
    out += "ItemBaseCipher=" + config.item_base_cipher + "\n";
    out += "GatewayAppKey=" + std::string(kGatewayAppKey) + "\n";
    return out;
}

bool write_file_bytes(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error) {
    std::error_code ec;
    // create_directories clears ec on success and returns quietly when the folders already exist,
    // so ec is set only by a real failure.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        if (error != nullptr)
            *error = "cannot create " + path.parent_path().string();
        return false;
    }
    // trunc replaces an existing file. Binary mode writes the bytes untranslated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a failed flush also shows in the stream state checked
    // next.
    out.close();
    if (!out) {
        if (error != nullptr)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace tovrel::marketsim
