#pragma once

#include <filesystem>
#include <optional>

#include "cli/cli_ui.h"
#include "core/app/session.h"
#include "core/itemlist/item_list.h"
#include "core/itemlist/list_file.h"

// The list file of a command: read at the start, written back at the end, and never a line
// lost in between.

namespace tovrel::cli {

/// FILE.unread, where the lines of FILE that could not be read as rows are kept.
std::filesystem::path unread_file(const std::filesystem::path& list_file);

/// Reads FILE into the list and reports the lines it skipped (activity-log line and message).
/// Nothing when FILE cannot be read: the import's message is shown and the reason given.
std::optional<itemlist::ImportResult> load_list_file(const std::filesystem::path& file,
                                                     itemlist::ItemList& list, CliUi& ui);

/// The same into the session's list: FILE becomes the session's list file, which the list is.
std::optional<itemlist::ImportResult> load_list_file(const std::filesystem::path& file,
                                                     app::Session& session, CliUi& ui);

/// Writes the list back to FILE (an empty list leaves an empty file). The lines the import
/// skipped are first appended, byte for byte, to FILE.unread, which is named; a file read as
/// UTF-8 is said to be written back in GBK. False when either write fails: FILE is then as it
/// was, and the reason is given.
bool write_list_file_back(const itemlist::ItemList& list, const std::filesystem::path& file,
                          const itemlist::ImportResult& imported, CliUi& ui);

}  // namespace tovrel::cli
