#pragma once

#include <string>
#include <string_view>

namespace tovrel::text {

/// MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

/// Hex digits 9 to 24 of Md5Hex: 16 lower-case hexadecimal digits.
std::string ShortMd5(std::string_view bytes);

/// RC4 of data under key (the same call enciphers and deciphers). An empty key gives "".
std::string rc4(std::string_view key, std::string_view data);

/// Upper-case hexadecimal of the bytes.
std::string hex_upper(std::string_view bytes);

/// The bytes of a hexadecimal text (either case); empty when the text is not hexadecimal or has
/// an odd length.
std::string hex_decode(std::string_view hex);

}  // namespace tovrel::text
