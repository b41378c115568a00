/*
 * Keeps an append-only file whose every addition is fdatasynced, holding an flock for the writer's
 * lifetime so other processes can tell a live writer from an ended one. create must succeed before
 * append; close or the destructor releases descriptor and lock.
 */
#include "core/platform/synced_append_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/platform/file_io.h"

namespace tovrel::platform {

SyncedAppendFile::~SyncedAppendFile() {
    close();
}

bool SyncedAppendFile::create(const std::filesystem::path& file, std::string* error) {
    close();
    // O_EXCL refuses an existing file, so two writers never share one; O_APPEND puts each write at
    // the end.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return false;
    }
    // Taken at once: a reader that finds the file unlocked may treat it as left behind.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The folder sync's result is ignored; create succeeds once the file is open and locked.
    sync_folder(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    return true;
}

bool SyncedAppendFile::append(std::string_view bytes) {
    if (m_fd < 0) {
        return false;
    }
    return write_all(m_fd, bytes) && ::fdatasync(m_fd) == 0;
}

void SyncedAppendFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool held_by_a_writer(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A shared lock fails with EWOULDBLOCK only while an exclusive lock is held; any other failure
    // counts as not held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace tovrel::platform
