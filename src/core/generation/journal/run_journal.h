#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "core/generation/journal/journal_record.h"
#include "core/platform/synced_append_file.h"

// The journal of a run: every finished row goes on the disk the moment it is finished, so that
// a kill or a power cut loses none of them. It lies beside the package file and is removed
// once the package is written; a note in the run directory's journals folder names it, so the
// next start can find it wherever the package was to go.

namespace tovrel::generation {

/// The journal of a package file: "<file>.journal", or "<file>.<n>.journal" for n above 1.
std::filesystem::path journal_file_for(const std::filesystem::path& package_file, int n = 1);

/// The note in notes_folder that names the journal.
std::filesystem::path journal_note_for(const std::filesystem::path& notes_folder,
                                       const std::filesystem::path& journal);

/// Writes one run's journal. append() may be called from several workers at once; the other
/// calls come from the thread that controls the run.
class RunJournal {
public:
    /// Starts a journal with the header beside its package file, under the first free name
    /// (an older journal that was never written as a package is left alone), and the note
    /// naming it. False with a reason when either cannot be made: the run goes on without.
    bool open(const JournalHeader& header, const std::filesystem::path& notes_folder,
              std::string* error);
    /// Records a finished row once its pictures are on the disk. False when no journal is
    /// open or the write failed (the journal then stays as it was up to its last whole row).
    bool append(const JournalRow& row);
    /// Closes the journal and keeps it with its note: the next start offers its rows.
    void close();
    /// Closes and removes the journal and its note: its rows are in a package or unwanted.
    void remove();
    /// True while a journal is open.
    bool is_open() const;
    /// The open journal's file; empty when none.
    std::filesystem::path file() const;

private:
    mutable std::mutex m_mutex;
    platform::SyncedAppendFile m_file;
    std::filesystem::path m_path;
    std::filesystem::path m_note;
    std::filesystem::path m_picture_folder;
};

}  // namespace tovrel::generation
