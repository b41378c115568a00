#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture in memory: 8-bit RGB, rows top down, three bytes a pixel.

namespace tovrel::marketsim {

/// An RGB picture of width × height pixels.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    /// A picture of that size filled with black.
    Raster(int w, int h)
        : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {}

    /// The first of the pixel's three bytes.
    std::uint8_t* at(int x, int y) {
        return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                                3;
    }
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                                3;
    }
};

}  // namespace tovrel::marketsim
