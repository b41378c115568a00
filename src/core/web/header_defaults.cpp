#include "core/web/header_defaults.h"

#include "core/text/markers.h"
#include "core/web/fetch_common.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kBrowserAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
constexpr std::string_view kByNameAccept =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
constexpr std::string_view kAcceptLanguage = "Accept-Language: zh-cn";
constexpr std::string_view kFormType = "Content-Type: application/x-www-form-urlencoded";
constexpr std::string_view kRefererNo = "RefererNo";

// Header lines added when the request's text lacks them, each with the text that shows it is
// there already (searched ignoring case).
struct DefaultLine {
    std::string_view present_when;
    std::string_view line;  // "" for the Referer, which names the address
};

// clang-format off
constexpr DefaultLine kBrowserLines[] = {
    {"Accept: ",          kBrowserAccept},
    {"Referer: ",         ""},
    {"Accept-Language: ", kAcceptLanguage},
};
// clang-format on

bool holds(std::string_view text, std::string_view what) {
    return text::find_ignore_case(text, what) != std::string_view::npos;
}

std::string line(std::string_view text) {
    return std::string(text) + std::string(kCrLf);
}

std::vector<std::string> browser_lines(const Request& r, std::string_view referer) {
    std::string h = r.headers;
    for (const DefaultLine& d : kBrowserLines) {
        if (!holds(h, d.present_when))
            h += d.line.empty() ? line("Referer: " + std::string(referer)) : line(d.line);
    }
    const bool post = r.method == HttpMethod::Post;
    if (post && !r.body.empty()) {
        if (!holds(h, "Content-Type: "))
            h += line(kFormType);
        h += line("Content-Length: " + std::to_string(r.body.size()));
    }
    std::vector<std::string> lines = header_text_lines(h);
    if (post && r.body.empty()) {
        // An empty POST carries neither line; "Name:" keeps libcurl from adding its own.
        lines.emplace_back("Content-Type:");
        lines.emplace_back("Content-Length:");
    }
    return lines;
}

std::vector<std::string> by_name_lines(const Request& r, std::string_view referer) {
    std::string h = r.headers;
    if (!holds(h, "Accept"))
        h += line(kByNameAccept);
    if (const std::size_t at = text::find_ignore_case(h, kRefererNo); at != std::string::npos)
        h.erase(at, kRefererNo.size());
    else if (!holds(h, "Referer"))
        h += line("Referer: " + std::string(referer));
    if (!holds(h, "Accept-Language"))
        h += line(kAcceptLanguage);
    const bool post = r.method == HttpMethod::Post;
    if (post && !r.body.empty()) {
        if (!holds(h, "Content-Type"))
            h += line(kFormType);
        if (!holds(h, "Content-Length"))
            h += line("Content-Length: " + std::to_string(r.body.size()));
    }
    std::vector<std::string> lines = header_text_lines(h);
    if (post && r.body.empty()) {
        if (!holds(h, "Content-Type"))
            lines.emplace_back("Content-Type:");
        if (!holds(h, "Content-Length"))
            lines.emplace_back("Content-Length:");
    }
    return lines;
}

std::vector<std::string> named_lines(const Request& r) {
    std::vector<std::string> lines;
    for (std::string& l : header_text_lines(r.headers)) {
        if (l.find(':') != std::string::npos)
            lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace

std::vector<std::string> request_header_lines(const Request& request, std::string_view referer) {
    switch (request.defaults) {
        case HeaderDefaults::Browser:
            return browser_lines(request, referer);
        case HeaderDefaults::BrowserByName:
            return by_name_lines(request, referer);
        case HeaderDefaults::None:
            break;
    }
    return named_lines(request);
}

}  // namespace tovrel::web
