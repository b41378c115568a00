/*
 * Holds a fixed table of colour values, each with its value id, display name and RGB paint.
 * sim_colours exposes the whole table, and find_colour searches it by vid, returning a pointer
 * into the static table that stays valid for the program's life, or null for an unknown vid.
 */
#include "marketsim/colour_catalog.h"

namespace tovrel::marketsim {
namespace {

// clang-format off
constexpr SimColour kColours[] = {
    {"28320", "白色",   236, 236, 232},
    {"28326", "红色",   196,  36,  44},
    {"28331", "棕色",   118,  74,  44},
    {"28332", "浅灰色", 188, 190, 192},
    {"28334", "灰色",   128, 130, 134},
    {"28337", "浅蓝色", 122, 158, 204},
    {"28338", "蓝色",    42,  92, 178},
    {"28340", "深蓝色",  30,  48,  96},
    {"28341", "黑色",    38,  38,  42},
    {"3232480", "粉红色", 236, 158, 178},
    {"3232483", "军绿色",  86,  96,  58},
};
// clang-format on

}  // namespace

std::span<const SimColour> sim_colours() {
    return kColours;
}

const SimColour* find_colour(std::string_view vid) {
    for (const SimColour& c : kColours) {
        if (c.vid == vid)
            return &c;
    }
    return nullptr;
}

}  // namespace tovrel::marketsim
