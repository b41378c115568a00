#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/generation/category/category_lookup.h"
#include "core/options_snapshot.h"

// Turning the item's PropertyList ("name:value;" entries) into the marketplace's ids: values
// the category lists become "pid:vid", values shown on the page as sale values take the page's
// key and an alias, model and series join the brand, everything else becomes custom input.

namespace tovrel::generation {

/// The value id of every custom-input entry.
inline constexpr std::string_view kCustomInputVid = "573570674";
/// The range of the property ids drawn for custom input of unknown properties.
inline constexpr int kCustomPidFirst = 99900000;
inline constexpr int kCustomPidLast = 99999999;

/// One custom-input property: its pid and the value as the item gives it.
struct InputValue {
    std::string pid;
    std::string value;
};

/// What the property step gives.
struct ResolvedProperties {
    std::string property_list;       ///< "pid:vid;" entries, in the list's order
    std::string prop_alias;          ///< "<pid:vid>:<alias>;" of values found on the page
    std::vector<InputValue> inputs;  ///< custom input, in the order found
};

/// A random property id from kCustomPidFirst to kCustomPidLast, in decimal.
std::string random_custom_pid();

/// Resolves every entry of the PropertyList against the category and the page. Entries named
/// 尺码, 颜色 and 颜色分类 are dropped (the sale values carry them), and so are entries without
/// a value. Reads the option to cut long aliases when it shortens an alias.
ResolvedProperties resolve_property_list(
    std::string_view property_list, std::string_view page, bool mall, CategoryLookup& category,
    const OptionsSnapshot& options,
    const std::function<std::string()>& random_pid = random_custom_pid);

/// inputPids: "<pid>," for each input, the latest found first.
std::string input_pids_text(const std::vector<InputValue>& inputs);
/// inputValues: "<value>," for each input, the latest found first.
std::string input_values_text(const std::vector<InputValue>& inputs);

}  // namespace tovrel::generation
