#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrel::web {

/// The time (Unix seconds, UTC) of a cookie's Expires date, read the lenient way browsers read
/// it ("Wed, 21 Oct 2015 07:28:00 GMT", "Wed, 21-Oct-2015 07:28:00 GMT", asctime form, two-digit
/// years); nothing when it is not a valid date.
std::optional<std::int64_t> parse_cookie_date(std::string_view text);

}  // namespace tovrel::web
