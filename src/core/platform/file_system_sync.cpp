#include "core/platform/file_system_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace tovrel::platform {

bool sync_file_system(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // One syncfs costs about what one fsync does; a run writes hundreds of pictures.
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace tovrel::platform
