#pragma once

#include <string>
#include <string_view>

namespace tovrel::text {

/// Reads the escapes of a JSON string value: \uXXXX (surrogate pairs joined, a lone surrogate
/// becomes U+FFFD), \/, \", \\, \b, \f, \n, \r and \t. Marketplace services escape every
/// non-ASCII character, so a value cut from their answers must pass through here before it is
/// measured or split. An escape JSON does not know is kept as it stands.
std::string json_unescape(std::string_view value);

}  // namespace tovrel::text
