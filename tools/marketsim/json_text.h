#pragma once

#include <string>
#include <string_view>

namespace tovrel::marketsim {

/// A JSON string's content: quotes and backslashes escaped, everything else as it stands.
std::string json_escaped(std::string_view utf8);

/// As the marketplace's stock service writes strings: also every "/" as "\/" and every
/// non-ASCII character as \uXXXX with upper-case hex (surrogate pairs beyond the BMP).
std::string json_ascii(std::string_view utf8);

}  // namespace tovrel::marketsim
