#include "core/generation/item/mobile_properties.h"

#include <vector>

#include "core/text/json_unescape.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kDetailPath = "/cache/wdetail/5.0/?id=";
constexpr std::string_view kPropsLeft = "#引号props#引号:";
constexpr std::string_view kPropsRight = ",#引号descInfo";
constexpr std::string_view kPropertyPattern = R"re(\{"name":"(.*?)","value":"(.*?)"\})re";
// Stands in for a doubled comma while a value is split at its commas.
constexpr std::string_view kCommaStandIn = "AbCd";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        pieces.emplace_back(text.substr(begin, end - begin));
        if (end == std::string_view::npos)
            return pieces;
        begin = end + 1;
    }
}

}  // namespace

std::string MobileDetailAddress(std::string_view mobile_detail_host, std::string_view item_id) {
    return "http://" + std::string(mobile_detail_host) + std::string(kDetailPath) +
           std::string(item_id);
}

std::string PropertyListFromMobileDetail(std::string_view mobile_detail) {
    std::string props = text::TextBetween(mobile_detail, kPropsLeft, kPropsRight);
    replace_all(props, ";", "//");

    text::PatternMatcher matcher;
    matcher.create(kPropertyPattern);
    const std::size_t n = matcher.search(props);
    std::string list;
    for (std::size_t i = 1; i <= n; ++i) {
        // Names and values are JSON strings; an escaped ";" read back keeps the list's form.
        std::string name = text::JsonUnescape(matcher.sub_match(i, 1));
        std::string value = text::JsonUnescape(matcher.sub_match(i, 2));
        replace_all(name, ";", "//");
        replace_all(value, ";", "//");
        replace_all(value, ",,", std::string(kCommaStandIn) + ",");
        for (std::string piece : split(value, ',')) {
            replace_all(piece, kCommaStandIn, ",");
            list += name + ":" + piece + ";";
        }
    }
    replace_all(list, "\\\"", "\"");
    return list;
}

}  // namespace tovrel::generation
