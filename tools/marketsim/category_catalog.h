#pragma once

#include <string>
#include <string_view>
#include <vector>

// The category property texts of the simulated items' categories, as the API-tools service
// and the maker's archive deliver them: UTF-8 JSON whose keys stand in alphabetical order.

namespace tovrel::marketsim {

/// The property text of a category (UTF-8); "" for a category the simulator does not know.
std::string sim_category_text(std::string_view cid);

/// Every category id the simulator knows.
std::vector<std::string> sim_category_ids();

}  // namespace tovrel::marketsim
