#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/generation/item_record.h"
#include "core/generation/package/rows_buffer.h"
#include "core/package_variant.h"

namespace tovrel::generation {

/// The run-wide rewrite of the finished rows just before they are written; at_end is false when
/// the user stopped the run and asked for the finished rows.
using PostProcessRowsHook = std::function<void(RowsBuffer& rows, bool at_end)>;

/// Builds the record's row for the variant and appends it; false, adding nothing, when the
/// title is empty. mall_item_host is the host of the 4.X item link.
bool AppendRow(RowsBuffer& rows, const ItemRecord& record, PackageVariant variant,
               std::string_view mall_item_host);

/// The whole package file as GBK bytes: the variant's header, then every row. A character that
/// GBK lacks becomes "?".
std::string serialize_package(const RowsBuffer& rows, PackageVariant variant);

/// Writes the package of the rows in the variant to path, replacing any file of that name.
/// False with a reason in *error when it fails.
bool write_package_file(const std::filesystem::path& path, const RowsBuffer& rows,
                        PackageVariant variant, std::string* error);

}  // namespace tovrel::generation
