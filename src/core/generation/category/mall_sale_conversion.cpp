#include "core/generation/category/mall_sale_conversion.h"

#include <string>
#include <vector>

#include "core/generation/category/category_lookup.h"
#include "core/generation/category/category_mapping.h"
#include "core/generation/category/category_options.h"
#include "core/generation/category/category_patterns.h"
#include "core/generation/category/category_text.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"

namespace tovrel::generation {
namespace {

// What the category says of its colour property when it takes custom values or not.
constexpr std::string_view kColourFlagsLeft =
    "is_color_prop#引号:true,#引号is_enum_prop#引号:true,#引号is_input_prop#引号:";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Replaces every "<pid>:<vid>" that stands on its own: a longer id that merely begins or ends
// with the same digits is left alone.
std::string replace_key(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    std::size_t at = text.find(from);
    while (at != std::string_view::npos) {
        const std::size_t end = at + from.size();
        const bool alone =
            (at == 0 || !is_digit(text[at - 1])) && (end == text.size() || !is_digit(text[end]));
        if (alone) {
            out.append(text, start, at - start);
            out += to;
            start = end;
        }
        at = text.find(from, alone ? end : at + 1);
    }
    out.append(text, start);
    return out;
}

// The ":<vid>" of each alias entry of the sale property in propAlias.
std::vector<std::string> alias_vids(std::string_view prop_alias, std::string_view pid) {
    text::PatternMatcher matcher;
    matcher.create(alias_vid_pattern(pid));
    const std::size_t count = matcher.search(prop_alias);
    std::vector<std::string> vids;
    for (std::size_t i = 1; i <= count; ++i) {
        vids.push_back(matcher.sub_match(i, 1));
    }
    return vids;
}

// The i-th custom value of the property becomes the category's i-th standard value. Where the
// category has no i-th value the custom value stays as it is: an alias of the seller's own is
// still a valid listing, an empty value id is not.
void convert(std::string_view category_data, std::string_view pid,
             bool (*is_standard)(std::string_view, std::string_view), ItemRecord& record) {
    const std::vector<std::string> custom = alias_vids(record.propAlias, pid);
    CategoryLookup category(category_data);
    category.search(standard_values_pattern(pid));
    for (std::size_t i = 0; i < custom.size(); ++i) {
        const std::string& old_vid = custom[i];
        const std::string new_vid = category.sub_match(i + 1, 1);
        if (is_standard(category_data, old_vid) || new_vid.empty()) {
            continue;
        }
        const std::string from = std::string(pid) + old_vid;
        const std::string to = std::string(pid) + new_vid;
        for (std::string* field :
             {&record.propAlias, &record.cateProps, &record.skuProps, &record.picture}) {
            *field = replace_key(*field, from, to);
        }
    }
}

bool colour_is_standard(std::string_view category_data, std::string_view vid) {
    return category_data.find(vid) != std::string_view::npos;
}

bool size_is_standard(std::string_view category_data, std::string_view vid) {
    return category_data.find("vid\"" + std::string(vid) + "}") != std::string_view::npos;
}

}  // namespace

void convert_mall_sale_properties(std::string_view category_data, const OptionsSnapshot& options,
                                  ItemRecord& record) {
    if (option_on(options, &OptionControls::custom_to_standard)) {
        const bool colour_closed =
            text::TextBetween(category_data, kColourFlagsLeft, ",") == "false";
        if (colour_closed && record.propAlias.find(kColourPid) != std::string::npos) {
            convert(category_data, kColourPid, colour_is_standard, record);
        }
        if (record.propAlias.find(std::string(kSizePid) + ":") != std::string::npos) {
            convert(category_data, kSizePid, size_is_standard, record);
        }
    }
    record.propAlias = decode_alias_entities(record.propAlias);
    record.inputValues = decode_input_entities(record.inputValues);
}

void ConvertMallSaleProperties(const ItemJob& job, ItemContext& work) {
    convert_mall_sale_properties(work.category_data, job.options, work.result.record);
}

}  // namespace tovrel::generation
