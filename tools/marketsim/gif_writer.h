#pragma once

#include <string>

#include "marketsim/raster.h"

namespace tovrel::marketsim {

/// The picture as a GIF89a: one LZW-coded frame over a 6×6×6 colour cube, ordered dithering.
std::string encode_gif(const Raster& picture);

}  // namespace tovrel::marketsim
