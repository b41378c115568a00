#include "core/text/gzip.h"

#include <algorithm>

#include <zlib.h>

namespace tovrel::text {

std::string GzipInflate(std::string_view gzip, std::size_t max_output) {
    constexpr std::size_t kPiece = 8192;
    std::string out;
    if (gzip.empty() || max_output == 0)
        return out;

    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return out;  // gzip wrapper only

    unsigned char buffer[kPiece];
    std::size_t fed = 0;
    bool done = false;
    while (!done) {
        if (zs.avail_in == 0) {
            if (fed == gzip.size())
                break;  // the stream is cut off: keep what came out
            const std::size_t piece = std::min(kPiece, gzip.size() - fed);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data() + fed));
            zs.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        zs.next_out = buffer;
        zs.avail_out = kPiece;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = kPiece - zs.avail_out;
        const std::size_t room = max_output - out.size();
        out.append(reinterpret_cast<const char*>(buffer), std::min(produced, room));
        if (out.size() >= max_output)
            break;
        // Z_BUF_ERROR only means "no progress without more input"; the loop feeds more or ends.
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR) ||
            (rc == Z_BUF_ERROR && zs.avail_in != 0))
            done = true;
    }
    inflateEnd(&zs);
    return out;
}

}  // namespace tovrel::text
