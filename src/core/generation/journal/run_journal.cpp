/*
 * Keeps a journal of a run's finished rows beside its package file, plus a note in the notes
 * folder whose text is the journal's path. open() takes the first free journal name, writes the
 * note and then the journal with its header. append() adds rows under the same mutex the other
 * calls take. close() keeps both files for the next start, and remove() deletes both.
 */
#include "core/generation/journal/run_journal.h"

#include <system_error>

#include "core/platform/file_system_sync.h"
#include "core/platform/replace_file.h"
#include "core/text/digest.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kJournalExtension = ".journal";
constexpr std::string_view kNoteExtension = ".txt";
// More journals than this waiting for one package file means something else is wrong.
constexpr int kMaxJournalsPerPackage = 100;

}  // namespace

// For a.csv, n 1 gives a.csv.journal and n 3 gives a.csv.3.journal; every n below 2 gives the
// plain name.
std::filesystem::path journal_file_for(const std::filesystem::path& package_file, int n) {
    std::string name = package_file.filename().string();
    if (n > 1) {
        name += '.' + std::to_string(n);
    }
    return package_file.parent_path() / (name + std::string(kJournalExtension));
}

std::filesystem::path journal_note_for(const std::filesystem::path& notes_folder,
                                       const std::filesystem::path& journal) {
    // The note's name is a short digest of the journal path, so one journal path always maps to
    // the same note file.
    return notes_folder / (text::ShortMd5(journal.string()) + std::string(kNoteExtension));
}

bool RunJournal::open(const JournalHeader& header, const std::filesystem::path& notes_folder,
                      std::string* error) {
    std::lock_guard lock(m_mutex);
    // Opening again drops any journal this object had open without removing its files.
    m_file.close();
    m_path.clear();
    std::error_code ec;
    std::filesystem::create_directories(notes_folder, ec);
    // Names taken by older journals are skipped, so at most 100 journals can sit beside one
    // package file.
    for (int n = 1; n <= kMaxJournalsPerPackage; ++n) {
        const auto candidate = journal_file_for(header.package_file, n);
        if (std::filesystem::exists(candidate, ec)) {
            continue;
        }
        // The note first: a journal that exists is then always one the next start can find.
        const auto note = journal_note_for(notes_folder, candidate);
        if (!platform::replace_file_contents(note, candidate.string(), error)) {
            return false;
        }
        if (!m_file.create(candidate, error)) {
            std::filesystem::remove(note, ec);
            return false;
        }
        // When the header cannot be written, both new files are removed, so no journal without a
        // header and no note without a journal is left.
        if (!m_file.append(encode_record(header))) {
            m_file.close();
            std::filesystem::remove(candidate, ec);
            std::filesystem::remove(note, ec);
            if (error != nullptr) {
                *error = "cannot write " + candidate.string();
            }
            return false;
        }
        m_path = candidate;
        m_note = note;
        m_picture_folder = header.picture_folder;
        return true;
    }
    if (error != nullptr) {
        *error = "too many journals beside " + header.package_file.string();
    }
    return false;
}

bool RunJournal::append(const JournalRow& row) {
    // Encoded before the lock is taken, so concurrent workers wait on each other only for the disk
    // write.
    const std::string bytes = encode_record(row);
    std::lock_guard lock(m_mutex);
    if (!m_file.is_open()) {
        return false;
    }
    // The row names its pictures: they must be on the disk before it is.
    if (!row.pictures.empty()) {
        platform::sync_file_system(m_picture_folder);
    }
    return m_file.append(bytes);
}

void RunJournal::close() {
    std::lock_guard lock(m_mutex);
    m_file.close();
    m_path.clear();
    m_note.clear();
}

void RunJournal::remove() {
    std::lock_guard lock(m_mutex);
    // After close() the path is empty, so a later remove() leaves the kept files alone.
    if (m_path.empty()) {
        return;
    }
    m_file.close();
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    std::filesystem::remove(m_note, ignored);
    m_path.clear();
    m_note.clear();
}

bool RunJournal::is_open() const {
    std::lock_guard lock(m_mutex);
    return m_file.is_open();
}

std::filesystem::path RunJournal::file() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

}  // namespace tovrel::generation
