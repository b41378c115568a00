/*
 * Replaces a file by writing a uniquely named temporary beside it and renaming that over the
 * target. The two public functions differ only in whether the data and the folder entry are
 * fsynced. Errors read "<action> <path>: <reason>".
 */
#include "core/platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/platform/file_io.h"

namespace tovrel::platform {
namespace {

void set_error(std::string* error, std::string_view what, const std::filesystem::path& path,
               int code) {
    if (error != nullptr) {
        *error = std::string(what) + " " + path.string() + ": " + std::strerror(code);
    }
}

bool replace(const std::filesystem::path& file, std::string_view bytes, std::string* error,
             FileAccess access, bool sync) {
    // The pid and a process-wide counter keep names apart across threads and processes, e.g.
    // ".a.txt.tmp.<pid>.0"; O_EXCL still refuses a clash.
    static std::atomic<unsigned> counter{0};
    // Staying in the target's folder keeps the rename on one file system, where it replaces the
    // file in one step.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::filesystem::path temp =
        folder / ("." + file.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
                  std::to_string(counter++));

    struct stat existing {};
    // A failed stat means a new file, which keeps the creation mode minus the umask.
    const bool had_file = ::stat(file.c_str(), &existing) == 0;
    if (had_file && S_ISDIR(existing.st_mode)) {
        set_error(error, "cannot replace", file, EISDIR);
        return false;
    }

    // A private file is private from its creation on: a change of mode after the write would
    // leave a moment in which others could read it.
    const bool owner_only = access == FileAccess::OwnerOnly;
    int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, owner_only ? 0600 : 0666);
    if (fd < 0) {
        set_error(error, "cannot create", temp, errno);
        return false;
    }
    bool ok = write_all(fd, bytes);
    // errno is taken at once, before later calls can change it.
    int code = ok ? 0 : errno;
    if (ok && had_file && !owner_only) {
        // Keeping the old permissions is a courtesy; the contents matter more.
        (void)::fchmod(fd, existing.st_mode & 07777);
    }
    if (ok && sync && ::fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    // close can report an earlier write's failure, so it counts like one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    // On any failure the temporary is removed and the target left as it was.
    if (!ok) {
        ::unlink(temp.c_str());
        set_error(error, "cannot write", file, code);
        return false;
    }
    if (!sync) {
        return true;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failed folder sync is ignored: the new contents are already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool replace_file_contents(const std::filesystem::path& file, std::string_view bytes,
                           std::string* error, FileAccess access) {
    return replace(file, bytes, error, access, true);
}

bool replace_file_contents_unsynced(const std::filesystem::path& file, std::string_view bytes,
                                    std::string* error) {
    return replace(file, bytes, error, FileAccess::Usual, false);
}

}  // namespace tovrel::platform
