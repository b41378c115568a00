#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/generation/item_contract.h"
#include "core/generation/pictures/picture_names.h"
#include "core/package_variant.h"

// The gallery pictures and the sale-property pictures of an item: downloaded as ".tbi" files
// into the PictureFolder and listed in the record's picture field.

namespace tovrel::generation {

/// The gallery addresses of the page (protocol-relative, their thumbnail suffix cut off).
std::vector<std::string> main_picture_addresses(std::string_view page, bool mall);

/// One sale-property picture of the page: its "pid:vid" value and its address up to "jpg".
struct SalePropertyPicture {
    std::string value;
    std::string address;
};

/// The sale-property pictures of the page, in page order.
std::vector<SalePropertyPicture> sale_property_pictures(std::string_view page);

/// The sale-property pictures of values read from today's data, in their order; values
/// without a picture give none.
std::vector<SalePropertyPicture> data_sale_property_pictures(
    const std::vector<DataSaleValue>& values);

/// A main picture's entry: name + ":1:" (5.X) or ":0:" (4.X) + position + ":|;".
std::string main_picture_entry(std::string_view name, PackageVariant variant, std::size_t position);

/// A sale-property picture's entry: name + ":2:0:" (5.X) or ":1:0:" (4.X) + value + "|;".
std::string sale_property_picture_entry(std::string_view name, PackageVariant variant,
                                        std::string_view value);

/// Downloads the main pictures of the work's page into the job's picture folder, empties the
/// record's picture field first and appends an entry for each. variant is the saved one
/// (Settings). False when the run was halted part-way.
bool download_main_pictures(const ItemJob& job, ItemContext& work, PackageVariant variant,
                            PictureNamer& namer);

/// Downloads the sale-property pictures and appends their entries; variant is the one chosen
/// on the settings page at this moment, saved or not. False when the run was halted part-way.
bool download_sale_property_pictures(const ItemJob& job, ItemContext& work, PackageVariant variant,
                                     PictureNamer& namer);

}  // namespace tovrel::generation
