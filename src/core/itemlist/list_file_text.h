#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/itemlist/item_list.h"

// The text of a ListFile: one line per row ending in CR LF, the fields
// title "||" id "||" price "||" address, without header, quoting or escaping. Written in GBK;
// read as GBK, or as UTF-8 when the file plainly is UTF-8.

namespace tovrel::itemlist {

/// The encoding a ListFile's bytes were read in.
enum class ListFileEncoding {
    Gbk,   ///< the file's own encoding
    Utf8,  ///< a byte order mark, or valid UTF-8 that is not plain ASCII
};

/// What a ListFile's bytes hold.
struct ParsedListFile {
    std::vector<ItemRow> rows;
    /// Each line that did not give exactly four fields, as its bytes in the file with its own
    /// line break (a last line has none when the file does not end in one). Blank lines are
    /// not kept: they hold nothing to lose.
    std::vector<std::string> unread;
    ListFileEncoding encoding = ListFileEncoding::Gbk;
};

/// The fields of one line split at every "||": an empty field between separators counts, an
/// empty last field after a final "||" does not.
std::vector<std::string> split_list_line(std::string_view line);

/// The rows of a ListFile's bytes, the lines that are not rows, and the encoding read.
ParsedListFile read_list_text(std::string_view bytes);

/// The rows of a ListFile's bytes; lines that do not give exactly four fields are skipped.
std::vector<ItemRow> parse_list_file(std::string_view bytes);

/// A row's text as the file holds it, so that the line always reads back as four fields: in
/// the title, id and price a run of bars becomes one bar, a bar at the end goes (it would join
/// the separator) and a line break (CR LF, CR or LF) becomes a space; in the address a bar, CR
/// and LF are percent-encoded. Only whole characters are looked at. Each field ends at its
/// first NUL, where its GBK encoding would end it anyway.
ItemRow list_file_fields(const ItemRow& row);

/// The ListFile bytes (GBK) of the rows, each field as list_file_fields gives it and encoded
/// on its own, with spaces (ASCII and full-width) removed from the very start and the very end
/// of the whole text.
std::string format_list_file(const std::vector<ItemRow>& rows);

}  // namespace tovrel::itemlist
