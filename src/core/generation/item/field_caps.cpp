#include "core/generation/item/field_caps.h"

#include <string>

namespace tovrel::generation {
namespace {

constexpr std::size_t kKB = 1024;
constexpr std::size_t kMB = 1024 * kKB;

struct FieldCap {
    std::string_view name;
    std::string ItemRecord::*field;
    std::size_t cap;
};

// A title has at most 60 GBK bytes on the marketplace, a description a few hundred kilobytes.
// clang-format off
constexpr FieldCap kFieldCaps[] = {
    {"title",          &ItemRecord::title,          1 * kKB},
    {"cid",            &ItemRecord::cid,            1 * kKB},
    {"location_state", &ItemRecord::location_state, 1 * kKB},
    {"location_city",  &ItemRecord::location_city,  1 * kKB},
    {"price",          &ItemRecord::price,          1 * kKB},
    {"num",            &ItemRecord::num,            1 * kKB},
    {"num_id",         &ItemRecord::num_id,         1 * kKB},
    {"subtitle",       &ItemRecord::subtitle,       1 * kKB},
    {"description",    &ItemRecord::description,    4 * kMB},
    {"wireless_desc",  &ItemRecord::wireless_desc,  4 * kMB},
    {"cateProps",      &ItemRecord::cateProps,      1 * kMB},
    {"picture",        &ItemRecord::picture,        1 * kMB},
    {"skuProps",       &ItemRecord::skuProps,       1 * kMB},
    {"inputPids",      &ItemRecord::inputPids,      1 * kMB},
    {"inputValues",    &ItemRecord::inputValues,    1 * kMB},
    {"propAlias",      &ItemRecord::propAlias,      1 * kMB},
    {"foodparame",     &ItemRecord::foodparame,     1 * kMB},
};
// clang-format on

// The length of the longest leading part within cap bytes that ends on a whole UTF-8
// character and does not split a doubled quote, which stands for one quote in the package.
std::size_t cut_length(const std::string& text, std::size_t cap) {
    std::size_t n = cap;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::size_t quotes = 0;
    while (quotes < n && text[n - 1 - quotes] == '"')
        ++quotes;
    return quotes % 2 == 1 ? n - 1 : n;
}

}  // namespace

std::size_t field_cap(std::string_view name) {
    for (const FieldCap& entry : kFieldCaps) {
        if (entry.name == name)
            return entry.cap;
    }
    return 0;
}

std::vector<CutField> cap_record_fields(ItemRecord& record) {
    std::vector<CutField> cut;
    for (const FieldCap& entry : kFieldCaps) {
        std::string& text = record.*entry.field;
        if (text.size() <= entry.cap)
            continue;
        cut.push_back({entry.name, entry.cap, text.size()});
        text.resize(cut_length(text, entry.cap));
        text.shrink_to_fit();
    }
    return cut;
}

}  // namespace tovrel::generation
