#pragma once

#include <string>
#include <string_view>

// Literal replace-all: no pattern characters, nothing escaped. Matches are found left to right
// in the original text and never overlap; a replacement is never searched again.

namespace tovrel::text {

/// text with every occurrence of from replaced by to, case respected; text unchanged when from
/// is empty.
std::string replace_every(std::string_view text, std::string_view from, std::string_view to);

/// text with every occurrence of from replaced by to, ASCII letter case ignored; text unchanged
/// when from is empty.
std::string replace_every_ignore_case(std::string_view text, std::string_view from,
                                      std::string_view to);

}  // namespace tovrel::text
