#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/generation/item_record.h"

// Generous upper bounds on the fields of an item. Real fields stay far below them; a field
// above its bound comes from a page gone wrong, and left whole it would be copied into the
// row, the package and every name made from it.

namespace tovrel::generation {

/// A field that was cut: its name, its cap and how long it was.
struct CutField {
    std::string_view name;
    std::size_t cap = 0;
    std::size_t bytes = 0;
};

/// The cap of a field by its name (a title has 1024 bytes at most); 0 for a field without one.
std::size_t field_cap(std::string_view name);

/// Cuts every field of the record that is longer than its cap to at most the cap, on a whole
/// character, and names the fields cut; fields within their caps are left as they are.
std::vector<CutField> cap_record_fields(ItemRecord& record);

}  // namespace tovrel::generation
