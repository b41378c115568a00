/*
 * Builds the mobile detail service's address and turns its answer into the "name:value;" property
 * list. The text between the props markers is cut out and every {"name":…,"value":…} object in it
 * is matched. Each comma-separated piece of a value then becomes an entry of its own under the
 * same name.
 */
#include "core/generation/item/mobile_properties.h"

#include <vector>

#include "core/text/json_unescape.h"
#include "core/text/literal_replace.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"
#include "core/text/split.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kDetailPath = "/cache/wdetail/5.0/?id=";
constexpr std::string_view kPropsLeft = "#引号props#引号:";
constexpr std::string_view kPropsRight = ",#引号descInfo";
constexpr std::string_view kPropertyPattern = R"re(\{"name":"(.*?)","value":"(.*?)"\})re";
// Stands in for a doubled comma while a value is split at its commas.
constexpr std::string_view kCommaStandIn = "AbCd";

}  // namespace

std::string mobile_detail_address(std::string_view mobile_detail_host, std::string_view item_id) {
    return "http://" + std::string(mobile_detail_host) + std::string(kDetailPath) +
           std::string(item_id);
}

std::string property_list_from_mobile_detail(std::string_view mobile_detail) {
    // ";" is written "//" before matching so that no raw ";" in the answer can end an entry early.
    const std::string props =
        text::replace_every(text::TextBetween(mobile_detail, kPropsLeft, kPropsRight), ";", "//");

    text::PatternMatcher matcher;
    matcher.create(kPropertyPattern);
    const std::size_t n = matcher.search(props);
    std::string list;
    // Matches are counted from 1: sub_match(i, 1) is the name and sub_match(i, 2) the value. When
    // n is zero the list stays empty.
    for (std::size_t i = 1; i <= n; ++i) {
        // Names and values are JSON strings; an escaped ";" read back keeps the list's form.
        const std::string name =
            text::replace_every(text::json_unescape(matcher.sub_match(i, 1)), ";", "//");
        std::string value =
            text::replace_every(text::json_unescape(matcher.sub_match(i, 2)), ";", "//");
        // For example "a,,b" becomes "aAbCd,b", which splits into "aAbCd" and "b" and is written
        // as the entries "a," and "b".
        value = text::replace_every(value, ",,", std::string(kCommaStandIn) + ",");
        for (std::string_view piece : text::split(value, ',')) {
            list += name + ":" + text::replace_every(piece, kCommaStandIn, ",") + ";";
        }
    }
    return text::replace_every(list, "\\\"", "\"");
}

}  // namespace tovrel::generation
