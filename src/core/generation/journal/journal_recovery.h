#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/generation/journal/journal_record.h"
#include "core/itemlist/item_list.h"
#include "core/ui.h"

// After a run was cut off (a kill, a crash, a power cut): finding the journals it left, and
// writing their rows as the package the run would have written for them.

namespace tovrel::generation {

/// A journal whose run ended without writing its package.
struct UnfinishedRun {
    std::filesystem::path journal;
    std::filesystem::path package_file;
    std::size_t rows = 0;  ///< whole rows recorded
};

/// The journals the notes in notes_folder name, by journal path. A journal still being
/// written by a live run is passed over; one that is gone, is no journal or holds no row is
/// removed with its note, since it has nothing to offer.
std::vector<UnfinishedRun> find_unfinished_runs(const std::filesystem::path& notes_folder);

/// What a journal holds; nothing when it cannot be read or is no journal.
std::optional<JournalContents> read_journal(const std::filesystem::path& journal);

/// How the list is mended once the package is written.
enum class ListRepair {
    RemoveFinished,     ///< for each row written, the first list row with its item id goes
    RestoreUnfinished,  ///< the run's rows that did not finish are appended (an empty list
                        ///< becomes the list as the run would have left it)
};

/// How a recovery ended.
enum class RecoveryOutcome {
    Written,       ///< the package holds the journal's rows; the list is mended
    PackageTaken,  ///< a different file has the package's name; nothing changed
    WriteFailed,   ///< the package could not be written; nothing changed
    Unreadable,    ///< the journal is gone or no journal; nothing changed
};

/// The result of a recovery.
struct RecoveryResult {
    RecoveryOutcome outcome = RecoveryOutcome::Unreadable;
    std::filesystem::path package_file;
    std::size_t rows = 0;               ///< rows in the package
    std::size_t list_rows_changed = 0;  ///< list rows removed or restored
    std::size_t missing_pictures = 0;   ///< pictures named by the rows but no longer there
    std::string error;                  ///< why the package could not be written
};

/// Writes the journal's rows as the package its run would have written at its end for exactly
/// these items (the same clean-up of the rows as the options stood at the run's start, the
/// same bytes), then mends the list. An existing package file of the same bytes counts as
/// written. Leaves the journal: remove it with remove_journal once the list is saved.
RecoveryResult recover_unfinished_run(const std::filesystem::path& journal,
                                      itemlist::ItemList& list, ListRepair repair, Ui& ui);

/// Removes the journal and its note in notes_folder (after a recovery, or to throw its rows
/// away).
void remove_journal(const std::filesystem::path& journal,
                    const std::filesystem::path& notes_folder);

}  // namespace tovrel::generation
