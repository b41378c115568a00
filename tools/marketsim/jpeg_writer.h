#pragma once

#include <string>

#include "marketsim/raster.h"

namespace tovrel::marketsim {

/// The picture as a baseline JFIF JPEG (4:2:0, the standard tables scaled to `quality` 1-100).
std::string encode_jpeg(const Raster& picture, int quality);

}  // namespace tovrel::marketsim
