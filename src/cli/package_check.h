#pragma once

#include <string>

#include "core/generation/package/package_path.h"

namespace tovrel::cli {

/// Whether the package file of the path can be created: its folder exists and takes a new
/// file, and the file's name is not a folder. False with the reason in *why. Checked before a
/// run, so that a run is not spent on a package that cannot be written.
bool can_create_package(const generation::PackagePath& path, std::string* why);

}  // namespace tovrel::cli
