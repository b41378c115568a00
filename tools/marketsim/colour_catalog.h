#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The colour values the simulated items sell in: the marketplace's value id of the colour
// property, the name a page shows for it, and the colour a rendered picture paints it in.

namespace tovrel::marketsim {

/// The property id of the colour sale property.
inline constexpr std::string_view kColourPid = "1627207";

/// One colour value.
struct SimColour {
    std::string_view vid;
    std::string_view name;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

/// Every colour value the simulator knows.
std::span<const SimColour> sim_colours();

/// The colour with that value id, or null.
const SimColour* find_colour(std::string_view vid);

}  // namespace tovrel::marketsim
