#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovrel::text {

/// Every text between an occurrence of left and the next right on the same line, in order. Only
/// "?", "*" and "+" in the markers are taken literally; other pattern characters keep their
/// meaning ("." matches any character). Case is ignored.
std::vector<std::string> TextBetweenAll(std::string_view text, std::string_view left,
                                        std::string_view right);

}  // namespace tovrel::text
