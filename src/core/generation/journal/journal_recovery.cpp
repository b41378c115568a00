/*
 * Finds journals left by interrupted runs and turns one into the package its run would have
 * written. find_unfinished_runs reads each note file in a folder as a journal path, skips journals
 * a live writer holds, and deletes unusable ones with their notes. recover_unfinished_run decodes
 * a journal and rebuilds the package bytes from its rows with the clean-up recorded in the header.
 * It writes them only when no file has the package's name, then mends the list; the journal stays
 * until remove_journal is called.
 */
#include "core/generation/journal/journal_recovery.h"

#include <algorithm>
#include <system_error>

#include "core/activity_log.h"
#include "core/generation/journal/journal_texts.h"
#include "core/generation/journal/run_journal.h"
#include "core/generation/package/package_writer.h"
#include "core/generation/package/post_process_rows.h"
#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"
#include "core/platform/synced_append_file.h"

namespace tovrel::generation {
namespace {

// Only the three clean-up settings the header recorded are set; every other control keeps its
// default.
OptionControls clean_up_options(const JournalHeader& header) {
    OptionControls controls;
    controls.remove_promotion_tables = header.remove_promotion_tables;
    controls.link_handling = header.link_handling;
    controls.link_replacement = header.link_replacement;
    return controls;
}

// A picture counts as missing when its path is not a regular file, including when the check itself
// fails.
std::size_t missing_pictures(const JournalContents& contents) {
    std::size_t missing = 0;
    std::error_code ignored;
    for (const auto& row : contents.rows) {
        for (const auto& name : row.pictures) {
            if (!std::filesystem::is_regular_file(contents.header.picture_folder / name, ignored)) {
                ++missing;
            }
        }
    }
    return missing;
}

// Each finished row takes the first untaken list row with its id, so duplicates pair one to one: a
// list A, A with one finished A loses only index 0.
std::size_t remove_finished(const JournalContents& contents, itemlist::ItemList& list) {
    const auto rows = list.rows();
    std::vector<bool> taken(rows.size(), false);
    std::vector<std::size_t> indexes;
    for (const auto& finished : contents.rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!taken[i] && rows[i].id == finished.id) {
                taken[i] = true;
                indexes.push_back(i);
                break;
            }
        }
    }
    return list.remove_rows(indexes);
}

// Appends, in run order, every run row that no journal row names by list_index; indexes beyond the
// run's rows are ignored.
std::size_t restore_unfinished(const JournalContents& contents, itemlist::ItemList& list) {
    const auto& run_rows = contents.header.rows;
    std::vector<bool> finished(run_rows.size(), false);
    for (const auto& row : contents.rows) {
        if (row.list_index < finished.size()) {
            finished[row.list_index] = true;
        }
    }
    std::size_t restored = 0;
    for (std::size_t i = 0; i < run_rows.size(); ++i) {
        if (!finished[i]) {
            list.add(run_rows[i]);
            ++restored;
        }
    }
    return restored;
}

}  // namespace

std::optional<JournalContents> read_journal(const std::filesystem::path& journal) {
    const auto bytes = platform::read_file(journal);
    if (!bytes) {
        return std::nullopt;
    }
    return decode_journal(*bytes);
}

std::vector<UnfinishedRun> find_unfinished_runs(const std::filesystem::path& notes_folder) {
    std::vector<UnfinishedRun> found;
    std::error_code ec;
    std::vector<std::filesystem::path> notes;
    for (const auto& entry : std::filesystem::directory_iterator(notes_folder, ec)) {
        if (entry.is_regular_file(ec)) {
            notes.push_back(entry.path());
        }
    }
    for (const auto& note : notes) {
        const auto named = platform::read_file(note);
        // A note holds a journal's path; an unreadable note gives an empty path, which leads to
        // the note's removal below.
        const std::filesystem::path journal = named ? std::filesystem::path(*named) : "";
        if (!journal.empty() && platform::held_by_a_writer(journal)) {
            continue;
        }
        const auto contents = journal.empty() ? std::nullopt : read_journal(journal);
        if (!contents || contents->rows.empty()) {
            // The journal is deleted only when this note is the one journal_note_for gives for it,
            // so a note naming another journal removes just itself.
            if (!journal.empty() && journal_note_for(notes_folder, journal) == note) {
                std::filesystem::remove(journal, ec);
            }
            std::filesystem::remove(note, ec);
            continue;
        }
        found.push_back({journal, contents->header.package_file, contents->rows.size()});
    }
    // Sorted by journal path, so the order does not depend on the directory listing.
    std::sort(found.begin(), found.end(),
              [](const UnfinishedRun& a, const UnfinishedRun& b) { return a.journal < b.journal; });
    return found;
}

RecoveryResult recover_unfinished_run(const std::filesystem::path& journal,
                                      itemlist::ItemList& list, ListRepair repair, Ui& ui) {
    RecoveryResult result;
    const auto contents = read_journal(journal);
    if (!contents) {
        return result;
    }
    const ActivityLog log(ui);
    const auto& header = contents->header;
    result.package_file = header.package_file;
    result.rows = contents->rows.size();
    log.write(JournalLog::RecoverStart, {header.package_file.string()});

    RowsBuffer rows;
    for (const auto& row : contents->rows) {
        rows.append(row.row);
    }
    // The same clean-up a run's end gives its rows, so the bytes are those of a whole run.
    PostProcessRows(rows, true, clean_up_options(header), log);
    const std::string bytes = serialize_package(rows, header.variant);

    std::error_code ec;
    // An existing file with exactly these bytes counts as written; any other content is left alone
    // and reported as taken.
    if (std::filesystem::exists(header.package_file, ec)) {
        // A run killed after writing its package but before removing its journal.
        if (platform::read_file(header.package_file) != bytes) {
            log.write(JournalLog::PackageTaken, {header.package_file.string()});
            result.outcome = RecoveryOutcome::PackageTaken;
            return result;
        }
    } else if (!platform::replace_file_contents(header.package_file, bytes, &result.error)) {
        log.write(JournalLog::RecoverFailed, {header.package_file.string(), result.error});
        result.outcome = RecoveryOutcome::WriteFailed;
        return result;
    }
    result.outcome = RecoveryOutcome::Written;
    log.write(JournalLog::RecoverWritten, {result.rows, header.package_file.string()});
    result.missing_pictures = missing_pictures(*contents);
    if (result.missing_pictures > 0) {
        log.write(JournalLog::PicturesMissing, {result.missing_pictures});
    }
    // The list changes only after the package is in place.
    result.list_rows_changed = repair == ListRepair::RemoveFinished
                                   ? remove_finished(*contents, list)
                                   : restore_unfinished(*contents, list);
    return result;
}

void remove_journal(const std::filesystem::path& journal,
                    const std::filesystem::path& notes_folder) {
    std::error_code ignored;
    // Removal errors are ignored, so a journal or note that is already gone is no failure.
    std::filesystem::remove(journal, ignored);
    std::filesystem::remove(journal_note_for(notes_folder, journal), ignored);
}

}  // namespace tovrel::generation
