#pragma once

#include <cstdint>

#include "marketsim/raster.h"

// Product photographs drawn in code for the demo shop's items: the goods' silhouette in its
// colour on a studio backdrop with a soft floor shadow, shaded as if lit from the upper left.

namespace tovrel::marketsim {

/// The silhouettes the demo shop's goods are drawn with.
enum class ProductShape { Tee, Jacket, Trousers, Shoe, Backpack, Bottle, Jar, Pouch };

/// What one picture shows.
struct ProductScene {
    ProductShape shape = ProductShape::Tee;
    std::uint8_t red = 128;
    std::uint8_t green = 128;
    std::uint8_t blue = 128;
    int width = 480;
    int height = 480;
    int backdrop = 0;     ///< picks one of a few backdrop tints
    bool product = true;  ///< false: the backdrop alone (a description's background)
};

/// The scene drawn at its size. A product picture wider than high is a description banner: the
/// product stands in a square on the left and lines of "text" fill the rest.
Raster render_product(const ProductScene& scene);

}  // namespace tovrel::marketsim
