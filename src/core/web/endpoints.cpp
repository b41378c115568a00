/*
 * Reads options/endpoints.ini into an Endpoints value and turns its text settings into typed
 * limits. parse_endpoints walks the text line by line, keeping the current [section], and writes
 * each known key through the member-pointer table onto fields that start at their built-in
 * defaults. Unknown keys are ignored, but one malformed line rejects the whole text.
 * load_endpoints finds, reads and parses the file, and falls back to the defaults with a message
 * when any step fails. The limit helpers check the stored strings on every call and fall back to
 * constants.
 */
#include "core/web/endpoints.h"

#include <system_error>

#include "core/platform/file_io.h"
#include "core/platform/run_paths.h"
#include "core/text/markers.h"

namespace tovrel::web {
namespace {

// Maps one section and key of the file to the Endpoints member that it sets.
struct EndpointKey {
    std::string_view section;
    std::string_view key;
    std::string Endpoints::*field;
};

// clang-format off
constexpr EndpointKey kEndpointKeys[] = {
    {"ENDPOINTS", "MarketItemHost",   &Endpoints::MarketItemHost},
    {"ENDPOINTS", "MallItemHost",     &Endpoints::MallItemHost},
    {"ENDPOINTS", "ShortLinkHost",    &Endpoints::ShortLinkHost},
    {"ENDPOINTS", "MobileDetailHost", &Endpoints::MobileDetailHost},
    {"ENDPOINTS", "SkuSkipHost",      &Endpoints::SkuSkipHost},
    {"ENDPOINTS", "PropsToolHost",    &Endpoints::PropsToolHost},
    {"ENDPOINTS", "OpenApiGateway",   &Endpoints::OpenApiGateway},
    {"ENDPOINTS", "LoginPageUrl",     &Endpoints::LoginPageUrl},
    {"ENDPOINTS", "MakerService",     &Endpoints::MakerService},
    {"ENDPOINTS", "ItemGetService",   &Endpoints::ItemGetService},
    {"ENDPOINTS", "CategoryService",  &Endpoints::CategoryService},
    {"ENDPOINTS", "GatewayHost",      &Endpoints::GatewayHost},
    {"TLS",       "CaBundle",         &Endpoints::CaBundle},
    {"KEYS",      "PoolKey",          &Endpoints::PoolKey},
    {"KEYS",      "ItemBaseCipher",   &Endpoints::ItemBaseCipher},
    {"KEYS",      "GatewayAppKey",    &Endpoints::GatewayAppKey},
    {"CONNECTIONS", "KeepAlive",      &Endpoints::KeepAlive},
    {"LIMITS",      "ItemSeconds",    &Endpoints::ItemSeconds},
    {"LIMITS",      "RequestSeconds", &Endpoints::RequestSeconds},
    {"LIMITS",      "KeptMegabytes",  &Endpoints::KeptMegabytes},
};
// clang-format on

bool same_name(std::string_view a, std::string_view b) {
    // Compares case-insensitively, so "[keys]" with "poolkey" matches KEYS and PoolKey.
    return text::ascii_lower(a) == text::ascii_lower(b);
}

// Refuses DEL, every byte from 0x80 up (so any multi-byte UTF-8 text) and every control character
// except tab.
bool is_ascii_text(std::string_view line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x7F || (u < 0x20 && c != '\t'))
            return false;
    }
    return true;
}

// A whole number of seconds from 1 to 86400; nothing for any other text.
std::optional<std::chrono::seconds> seconds_setting(std::string_view text) {
    // At most five characters: "86400" passes, "86401" fails the range check, and "100000" is
    // refused by its length alone.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    long seconds = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        seconds = seconds * 10 + (c - '0');
    }
    if (seconds < 1 || seconds > 86400)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

// A whole number from 1 to the most given; nothing for any other text.
std::optional<long> whole_number_setting(std::string_view text, long most) {
    // Nine digits at most keep the value below 10^9, so it cannot overflow even a 32-bit long.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > most)
        return std::nullopt;
    return value;
}

// The largest KeptMegabytes taken: far past any machine's memory is a typing error.
constexpr long kMostKeptMegabytes = 4096;

}  // namespace

std::size_t kept_bytes_limit(const Endpoints& endpoints) {
    const auto megabytes = whole_number_setting(endpoints.KeptMegabytes, kMostKeptMegabytes);
    // Megabytes shifted left by 20 give bytes: "16" gives 16777216. "0", "5000" or "abc" give
    // kDefaultKeptBytes.
    return megabytes ? static_cast<std::size_t>(*megabytes) << 20 : kDefaultKeptBytes;
}

bool keeps_connections_alive(const Endpoints& endpoints) {
    // Only the exact text "0" turns it off; "no", "false" or " 0" leave connections kept alive.
    return endpoints.KeepAlive != "0";
}

std::chrono::seconds item_time_limit(const Endpoints& endpoints) {
    // Text that is not a valid number, such as "" or "10s", gives the 300-second default.
    return seconds_setting(endpoints.ItemSeconds).value_or(kDefaultItemTime);
}

std::optional<std::chrono::seconds> request_time_limit(const Endpoints& endpoints) {
    // Invalid text gives nothing, not a default, so only the request's own time-out applies.
    return seconds_setting(endpoints.RequestSeconds);
}

std::filesystem::path endpoints_file(const std::filesystem::path& home) {
    return platform::RunPaths(home).endpoints_file();
}

std::optional<Endpoints> parse_endpoints(std::string_view text, std::string* error) {
    Endpoints out;
    std::string section;
    std::size_t number = 0;
    std::size_t start = 0;
    // A last line with no newline ends at text.size(); start then passes the end and the loop
    // stops.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Every physical line is counted, blank and comment lines too, so the number in an error
        // message matches the line in the file.
        ++number;
        // Drops the CR of CRLF line endings before the ASCII check, which would otherwise reject
        // every line.
        if (raw.ends_with('\r'))
            raw.remove_suffix(1);
        const std::string_view line = text::trim(raw);
        // Puts the line number in front of the reason and returns nothing, so any error ends the
        // parse.
        auto fail = [&](std::string_view why) -> std::optional<Endpoints> {
            if (error != nullptr)
                *error = "第 " + std::to_string(number) + " 行" + std::string(why);
            return std::nullopt;
        };
        // The untrimmed line is checked, so a control character in leading or trailing blanks also
        // rejects the file.
        if (!is_ascii_text(raw))
            return fail("含有非 ASCII 字符或控制字符");
        // ";" starts a comment only at the start of a trimmed line; a ";" after a value stays part
        // of that value.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // "[]" fails the size check, but "[ ]" passes and leaves an empty section, so the keys
            // after it fail as being under no section.
            if (line.back() != ']' || line.size() < 3)
                return fail("不是完整的 [节] 行");
            section = std::string(text::trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t eq = line.find('=');
        // The first "=" splits the line, so a value may itself hold "="; the key must not be
        // empty, but the value may be.
        if (eq == std::string_view::npos || text::trim(line.substr(0, eq)).empty())
            return fail("不是 键=值 的形式");
        if (section.empty())
            return fail("的键不在任何 [节] 之下");
        const std::string_view key = text::trim(line.substr(0, eq));
        const std::string_view value = text::trim(line.substr(eq + 1));
        // Every row is checked with no early exit; a key that matches no row is ignored without
        // error.
        for (const EndpointKey& k : kEndpointKeys) {
            // An empty value leaves the built-in default, as a missing key does.
            if (same_name(k.section, section) && same_name(k.key, key) && !value.empty())
                out.*k.field = std::string(value);
        }
    }
    // Keys absent from the text keep their built-in values.
    return out;
}

EndpointsLoad load_endpoints(const std::filesystem::path& home) {
    EndpointsLoad out;
    const std::filesystem::path file = endpoints_file(home);
    std::error_code ec;
    // A missing file, with no error reported, gives the defaults and no message; when the check
    // itself fails, the code goes on and the read below decides.
    if (!std::filesystem::exists(file, ec) && !ec)
        return out;
    std::optional<std::string> bytes;
    // A folder or any other non-regular entry leaves bytes empty and gets the cannot-read message.
    if (std::filesystem::is_regular_file(file, ec))
        bytes = platform::read_file(file);
    if (!bytes) {
        out.message = "无法读取 " + file.string() + "，已改用内置的服务地址。";
        return out;
    }
    std::string why;
    std::optional<Endpoints> parsed = parse_endpoints(*bytes, &why);
    if (!parsed) {
        out.message = file.string() + " " + why + "，已改用内置的服务地址。";
        return out;
    }
    // A relative CaBundle is taken from the file's own folder rather than the working directory:
    // "certs/ca.pem" becomes home/options/certs/ca.pem.
    if (!parsed->CaBundle.empty() && std::filesystem::path(parsed->CaBundle).is_relative())
        parsed->CaBundle = (file.parent_path() / parsed->CaBundle).string();
    out.endpoints = std::move(*parsed);
    return out;
}

}  // namespace tovrel::web
