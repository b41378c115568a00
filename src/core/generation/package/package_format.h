#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/generation/item_record.h"
#include "core/generation/package/rows_buffer.h"

namespace tovrel::generation {

/// The header of a package: the 4.X header for version 4, the 5.X header for any other
/// version. UTF-8 text, each line ending in CR LF.
std::string PackageHeader(int version);

/// The row of the record for the version (4 → 4.X, else 5.X), one field per column with its
/// value and quoting. mall_item_host is the host the 4.X item link points at.
PackageRow BuildRow(const ItemRecord& record, int version, std::string_view mall_item_host);

/// The number of columns of the version's rows (46 for 4.X, 49 for 5.X).
std::size_t column_count(int version);

}  // namespace tovrel::generation
