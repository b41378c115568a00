#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A package for another PC: the seller names the folder on the Windows PC where the package will
// be imported, and the picture references in descriptions are written for that folder, as the
// files will lie there once the package file and its picture folder are copied into it.

namespace tovrel::generation {

/// The path the file will have on the importing PC: the import folder, then the file's path
/// below the PackageFolder (the PictureFolder's own name first), joined by backslashes.
std::string imported_path(std::string_view import_folder,
                          const std::filesystem::path& picture_folder,
                          const std::filesystem::path& file);

/// "file:///" and the imported path; a character Windows cannot hold in a name (only a local
/// PackageName can bring one) is percent-encoded, so the reference stays in one piece.
std::string imported_file_url(std::string_view import_folder,
                              const std::filesystem::path& picture_folder,
                              const std::filesystem::path& file);

}  // namespace tovrel::generation
