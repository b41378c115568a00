#pragma once

#include <string>
#include <string_view>

// The real answers of today's marketplace kept under fixtures/realpages/modern/.

namespace tovrel::test {

/// The capture file's bytes as they are.
std::string modern_capture(std::string_view name);

/// The block of the gateway captures headed "=== <label> …", up to the next header ("" when
/// there is none).
std::string modern_capture_block(std::string_view label);

}  // namespace tovrel::test
