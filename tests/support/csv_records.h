#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovrel::test {

/// The records of a CSV text: fields split at commas, quoted fields with their quotes doubled,
/// CR LF between records (line breaks inside quotes belong to the field).
std::vector<std::vector<std::string>> parse_csv_records(std::string_view text);

/// Every %XX escape decoded.
std::string percent_decoded(std::string_view text);

}  // namespace tovrel::test
