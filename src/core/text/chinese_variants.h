#pragma once

#include <string>
#include <string_view>

namespace tovrel::text {

/// Maps traditional Chinese characters (and common traditional phrases) in UTF-8 text to their
/// simplified forms; other text is kept. Without the conversion tables installed the text comes
/// back unchanged. Thread-safe.
std::string traditional_to_simplified(std::string_view utf8);

}  // namespace tovrel::text
