#pragma once

#include <string>
#include <string_view>

// The patterns of the category mapping, exactly as the marketplace texts need them. Inserted
// pieces go in unchanged: property names and values arrive escaped by the caller, shown names
// of sale values not at all; a piece that breaks a pattern makes it match nothing.

namespace tovrel::generation {

/// Property ids with a fixed role.
inline constexpr std::string_view kBrandPid = "20000";
inline constexpr std::string_view kColourPid = "1627207";
inline constexpr std::string_view kSizePid = "20509";

// Searched in the CategoryData; the numbers name the submatches a caller reads.

/// Whether the category's own name of value pid:vid is the name the page shows.
std::string sale_value_pattern(std::string_view shown, std::string_view pid, std::string_view vid);
/// The value named x of the property named n; 1 pid, 2 ":" and vid.
std::string value_pattern(std::string_view x, std::string_view n);
/// Every property named n; 1 pid.
std::string property_pattern(std::string_view n);
/// The property 净含量, which stands in for 重量(g) when the category has no such name; 1 pid.
std::string net_content_pattern();
/// The parent of a property named n; 1 parent pid.
std::string parent_pattern(std::string_view n);
/// The property named n that hangs under the given parent value; 1 pid.
std::string child_pattern(std::string_view n, std::string_view parent_pid,
                          std::string_view parent_vid);
/// The value named x of the property with id pid; 1 pid, 2 ":" and vid.
std::string value_of_pattern(std::string_view x, std::string_view pid);
/// The same lookup for a caller that knows the pid already; 1 ":" and vid.
std::string value_in_pattern(std::string_view x, std::string_view pid);

// Searched in the item page, in the mall's or the ordinary site's markup.

/// Every sale-property value the page shows; 1 pid:vid, 3 shown text.
std::string page_sale_values_pattern(bool mall);
/// The sale-property value the page shows as x; 1 pid:vid, 3 shown text.
std::string page_sale_value_pattern(bool mall, std::string_view x);

// Searched in the CategoryData and in propAlias by the mall sale-property conversion.

/// The standard values of a sale property, in the category's order; 1 ":" and vid.
std::string standard_values_pattern(std::string_view pid);
/// The ":" and vid of each alias entry of a sale property in propAlias; 1 ":" and vid.
std::string alias_vid_pattern(std::string_view pid);

}  // namespace tovrel::generation
