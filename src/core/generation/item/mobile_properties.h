#pragma once

#include <string>
#include <string_view>

// The item's property list from the mobile detail service: "name:value;" entries in the
// service's order, one entry per comma-separated piece of a value.

namespace tovrel::generation {

/// "http://<MobileDetailHost>/cache/wdetail/5.0/?id=<id>".
std::string mobile_detail_address(std::string_view mobile_detail_host, std::string_view item_id);

/// The property list of a mobile detail answer (UTF-8 JSON text). ";" inside a value becomes
/// "//", a value is split at "," (a doubled comma keeps one comma at the end of its piece), and
/// backslash-quote pairs become plain double quotes.
std::string property_list_from_mobile_detail(std::string_view mobile_detail);

}  // namespace tovrel::generation
