#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/generation/item_record.h"
#include "core/generation/package/rows_buffer.h"
#include "core/package_variant.h"

namespace tovrel::generation {

/// The header of a package of the variant. UTF-8 text, each line ending in CR LF.
std::string package_header(PackageVariant variant);

/// The row of the record for the variant, one field per column with its value and quoting.
/// mall_item_host is the host the 4.X item link points at.
PackageRow build_row(const ItemRecord& record, PackageVariant variant,
                     std::string_view mall_item_host);

/// The number of columns of the variant's rows (46 for 4.X, 49 for 5.X).
std::size_t column_count(PackageVariant variant);

}  // namespace tovrel::generation
