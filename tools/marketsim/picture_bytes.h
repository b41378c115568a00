#pragma once

#include <string>
#include <string_view>

// The bytes the simulated picture servers answer with: tiny but valid pictures of three types,
// the marketplace's 49-byte placeholder, an HTML error page and bytes of no known type.

namespace tovrel::marketsim {

/// A valid 8×8 grey baseline JPEG.
std::string_view tiny_jpeg();
/// A valid 1×1 PNG.
std::string_view tiny_png();
/// A valid 1×1 GIF89a (not the placeholder).
std::string_view tiny_gif();
/// The 49-byte 1×1 GIF89a the picture servers send in place of a missing picture.
std::string_view placeholder_gif();
/// Bytes whose leading bytes match no picture type and that hold no "404".
std::string_view unrecognised_bytes();
/// The HTML page a picture server sends with status 404.
std::string_view not_found_page();

}  // namespace tovrel::marketsim
