#pragma once

#include <string>

#include "marketsim/raster.h"

namespace tovrel::marketsim {

/// The picture as a PNG (8-bit RGB, not interlaced); "" when zlib fails.
std::string encode_png(const Raster& picture);

}  // namespace tovrel::marketsim
