/*
 * Maps each collection mode to its text and back through one table, so both directions stay
 * consistent.
 */
#include "core/itemlist/collect_mode.h"

namespace tovrel::itemlist {
namespace {

struct ModeText {
    CollectMode mode;
    std::string_view text;
};

// clang-format off
constexpr ModeText kModeTexts[] = {
    {CollectMode::Item, "单品"},
    {CollectMode::List, "列表"},
    {CollectMode::Shop, "店铺"},
};
// clang-format on

}  // namespace

std::string_view collect_mode_text(CollectMode mode) {
    for (const ModeText& m : kModeTexts) {
        if (m.mode == mode)
            return m.text;
    }
    // A mode value missing from the table falls back to the first entry's text, "单品".
    return kModeTexts[0].text;
}

std::optional<CollectMode> collect_mode_from_text(std::string_view text) {
    for (const ModeText& m : kModeTexts) {
        if (m.text == text)
            return m.mode;
    }
    return std::nullopt;
}

}  // namespace tovrel::itemlist
