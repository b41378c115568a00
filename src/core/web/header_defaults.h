#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/web/request.h"

// The header lines a request sends: its own, completed by its defaults rule.

namespace tovrel::web {

/// The "Name: value" lines of the request; referer is the address a default Referer names.
/// "Name:" lines remove what libcurl would add of its own for an empty POST.
std::vector<std::string> request_header_lines(const Request& request, std::string_view referer);

}  // namespace tovrel::web
