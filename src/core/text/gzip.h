#pragma once

#include <string>
#include <string_view>

namespace tovrel::text {

/// Inflates a gzip stream (RFC 1952). Bytes that are not a gzip stream give the output produced
/// before the error, usually nothing. The output is capped at max_output bytes.
std::string GzipInflate(std::string_view gzip, std::size_t max_output = 256u << 20);

}  // namespace tovrel::text
