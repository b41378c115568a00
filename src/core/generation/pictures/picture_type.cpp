/*
 * Identifies downloaded picture bytes. The first ten bytes become a hexadecimal signature text,
 * and ImageType matches that text against a table of known leads to choose an extension.
 * is_failed_picture compares the bytes with the placeholder GIF and looks for "404".
 */
#include "core/generation/pictures/picture_type.h"

#include "core/text/hex.h"

namespace tovrel::generation {
namespace {

// GIF89a, 1×1, one transparent pixel.
constexpr char kPlaceholderBytes[] =
    "\x47\x49\x46\x38\x39\x61\x01\x00\x01\x00\x91\x00\x00"
    "\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x00\x21"
    "\xF9\x04\x01\x00\x00\x02\x00\x2C\x00\x00\x00\x00\x01"
    "\x00\x01\x00\x00\x02\x02\x54\x01\x00\x3B";

struct PictureSignature {
    std::string_view lead;
    std::string_view extension;
};

// Compared in this order by the leading characters of the signature text.
// clang-format off
constexpr PictureSignature kPictureSignatures[] = {
    {"FFD8",           "jpg"},
    {"0000100000",     "tga"},
    {"474946383961",   "gif"},
    {"474946383761",   "gif"},
    {"89504E47",       "png"},
    {"424D",           "bmp"},
    {"4D4D",           "tiff"},
    {"4949",           "tiff"},
    {"00001001002020", "ico"},
    {"464F524D",       "iff"},
    {"52494646",       "ani"},
};
// clang-format on

constexpr std::size_t kSignatureBytes = 10;
constexpr std::size_t kUnknownLeadLength = 10;
constexpr std::string_view kUnknownSuffix = ".JPG";
constexpr std::string_view kNotFound = "404";

}  // namespace

// The length is given explicitly so the embedded zero bytes stay in the view; the minus one drops
// the literal's closing zero.
const std::string_view kPlaceholderPicture(kPlaceholderBytes, sizeof kPlaceholderBytes - 1);

std::string picture_signature_text(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < kSignatureBytes; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0) {
            out += "00";
            continue;
        }
        // A byte below 0x10 gives a single digit, so 0x0A gives "A" while 0xFF 0xD8 gives "FFD8";
        // the text's length therefore varies with the bytes.
        if (byte >= 0x10) {
            out += text::kHexUpper[byte >> 4];
        }
        out += text::kHexUpper[byte & 0x0F];
    }
    return out;
}

std::string ImageType(std::string_view bytes) {
    const std::string signature = picture_signature_text(bytes);
    for (const PictureSignature& known : kPictureSignatures) {
        // The first match in table order wins.
        if (signature.starts_with(known.lead)) {
            return std::string(known.extension);
        }
    }
    // An unknown type keeps its signature in the name: bytes 12 34 56 78 9A BC give
    // "123456789ABC", cut to "123456789A.JPG"; empty bytes give just ".JPG".
    return signature.substr(0, kUnknownLeadLength) + std::string(kUnknownSuffix);
}

bool is_failed_picture(std::string_view bytes) {
    if (bytes.empty() || bytes == kPlaceholderPicture) {
        return true;
    }
    // With no zero byte, find gives npos and substr keeps all the bytes.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    return text.find(kNotFound) != std::string_view::npos;
}

}  // namespace tovrel::generation
