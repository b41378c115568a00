#include "cli/package_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tovrel::cli {

bool can_create_package(const generation::PackagePath& path, std::string* why) {
    const std::filesystem::path file = path.file();
    std::filesystem::path folder = path.package_folder();
    if (folder.empty()) {
        folder = ".";
    } else if (!folder.has_filename()) {
        folder = folder.parent_path();  // the folder kept its final separator
    }
    std::error_code code;
    if (!std::filesystem::is_directory(folder, code)) {
        *why = "the folder " + folder.string() + " does not exist";
        return false;
    }
    if (std::filesystem::is_directory(file, code)) {
        *why = file.string() + " is a folder";
        return false;
    }
    // The package is written as a new file beside the old one and renamed over it, so the
    // folder must take a new file; a trial file shows that.
    std::string trial = (folder / ".tovrel-check-XXXXXX").string();
    const int fd = ::mkstemp(trial.data());
    if (fd < 0) {
        *why = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(trial.c_str());
    return true;
}

}  // namespace tovrel::cli
