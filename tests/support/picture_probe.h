#pragma once

#include <string>
#include <string_view>

// Reads a picture back the way a viewer would have to: the headers for its type and size, and
// its coded data walked to the end (a baseline JPEG's Huffman-coded blocks, a PNG's inflated
// rows, a GIF's LZW codes), so that a picture whose data does not match its headers fails.

namespace tovrel::test {

/// What a picture's bytes turned out to be.
struct PictureProbe {
    std::string type;  ///< "jpeg", "png" or "gif"; "" when the bytes do not read
    int width = 0;
    int height = 0;
    std::string error;  ///< why they did not read
};

/// Reads a baseline JPEG, an 8-bit PNG or a GIF.
PictureProbe probe_picture(std::string_view bytes);

}  // namespace tovrel::test
