#pragma once

#include <string_view>
#include <vector>

// Cutting a text at every separator. The pieces view the text, so it must outlive them.

namespace tovrel::text {

/// The pieces between the separators, in order, empty ones kept: n separators give n + 1
/// pieces, so "" gives one empty piece and "a;" gives "a" and "".
std::vector<std::string_view> split(std::string_view text, char separator);

/// As above with a separator of several characters, matched left to right without overlap;
/// an empty separator gives the whole text as one piece.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

}  // namespace tovrel::text
