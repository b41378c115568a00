#pragma once

#include <string>
#include <string_view>

// What a downloaded picture is: its file extension by its first bytes, and whether the download
// counts as failed.

namespace tovrel::generation {

/// The 49-byte 1×1 GIF the picture servers send in place of a missing picture.
extern const std::string_view kPlaceholderPicture;

/// The first ten bytes (fewer when shorter) as one hexadecimal text: each byte in upper case
/// without a leading zero, a zero byte as "00".
std::string picture_signature_text(std::string_view bytes);

/// ImageType: the extension by the picture's leading bytes ("jpg", "gif", "png" …); for bytes of
/// no known type the first ten signature characters followed by ".JPG".
std::string ImageType(std::string_view bytes);

/// True when a download failed: no bytes, exactly the placeholder picture, or "404" in the
/// bytes up to the first zero byte.
bool is_failed_picture(std::string_view bytes);

}  // namespace tovrel::generation
