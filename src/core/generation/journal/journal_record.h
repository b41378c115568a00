#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/generation/package/rows_buffer.h"
#include "core/itemlist/item_list.h"
#include "core/options_snapshot.h"
#include "core/package_variant.h"

// The records of a run's journal and their bytes. Each record is framed with its length and
// checksum, so that a record cut off by a kill, and anything after it, is recognised and left
// out instead of being read as rows.

namespace tovrel::generation {

/// What a journal records once, at the start of its run: everything needed to write the
/// package and mend the list after the run is gone.
struct JournalHeader {
    PackageVariant variant = PackageVariant::Taobao5;
    std::filesystem::path package_file;    ///< the CSV file the run would have written
    std::filesystem::path picture_folder;  ///< where the run's pictures are
    std::filesystem::path list_file;       ///< the list file of the rows; empty: the window's list
    /// The clean-up of the rows before they are written, as the options stood at the start.
    bool remove_promotion_tables = false;
    LinkHandling link_handling = LinkHandling::None;
    std::string link_replacement;
    std::vector<itemlist::ItemRow> rows;  ///< the run's rows, row n at index n - 1

    bool operator==(const JournalHeader&) const = default;
};

/// One finished row, recorded as soon as it is finished.
struct JournalRow {
    std::size_t position = 0;    ///< its place among the package's rows, from 0
    std::size_t list_index = 0;  ///< the run's row it came from, index into JournalHeader::rows
    std::string id;              ///< that row's item id, to remove it from a list
    /// The pictures the item wrote, relative to the picture folder ('/' separated).
    std::vector<std::string> pictures;
    PackageRow row;  ///< the fields exactly as the package writer takes them

    bool operator==(const JournalRow&) const = default;
};

/// The bytes of the header record; a journal begins with it.
std::string encode_record(const JournalHeader& header);
/// The bytes of a row record.
std::string encode_record(const JournalRow& row);

/// What a journal holds.
struct JournalContents {
    JournalHeader header;
    std::vector<JournalRow> rows;  ///< by position, one per position
    bool cut_off = false;          ///< trailing bytes that are no whole record were left out
};

/// Reads a journal's bytes; nothing when they do not begin with a whole header record.
std::optional<JournalContents> decode_journal(std::string_view bytes);

}  // namespace tovrel::generation
