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

/// P-sale: whether the shown name is the category's own name of pid:vid.
std::string sale_value_pattern(std::string_view shown, std::string_view pid, std::string_view vid);
/// P-value: value x of property n; 1 pid, 2 ":" and vid.
std::string value_pattern(std::string_view x, std::string_view n);
/// P-prop: property n; 1 pid.
std::string property_pattern(std::string_view n);
/// P-net: the property 净含量; 1 pid.
std::string net_content_pattern();
/// P-parent: property n; 1 parent pid.
std::string parent_pattern(std::string_view n);
/// P-child: property n under the parent value; 1 pid.
std::string child_pattern(std::string_view n, std::string_view parent_pid,
                          std::string_view parent_vid);
/// P-value-of: value x of the property pid; 1 pid, 2 ":" and vid.
std::string value_of_pattern(std::string_view x, std::string_view pid);
/// P-value-in: value x of the property pid; 1 ":" and vid.
std::string value_in_pattern(std::string_view x, std::string_view pid);

/// L-all: every sale-property value shown on the page; 1 pid:vid, 3 shown text.
std::string page_sale_values_pattern(bool mall);
/// L-one: the shown sale-property value x; 1 pid:vid, 3 shown text.
std::string page_sale_value_pattern(bool mall, std::string_view x);

/// The standard values of a sale property, in the category's order; 1 ":" and vid.
std::string standard_values_pattern(std::string_view pid);
/// The ":" and vid of each alias entry of a sale property in propAlias; 1 ":" and vid.
std::string alias_vid_pattern(std::string_view pid);

}  // namespace tovrel::generation
