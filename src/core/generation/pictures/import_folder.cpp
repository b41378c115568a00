#include "core/generation/pictures/import_folder.h"

#include "core/settings/import_folder_setting.h"
#include "core/text/hex.h"

namespace tovrel::generation {
namespace {

// Appends a path below the PackageFolder with backslashes.
void append_with_backslashes(std::string& out, const std::filesystem::path& relative) {
    bool first = true;
    for (const std::filesystem::path& part : relative) {
        if (!first)
            out += '\\';
        out += part.string();
        first = false;
    }
}

}  // namespace

std::string imported_path(std::string_view import_folder,
                          const std::filesystem::path& picture_folder,
                          const std::filesystem::path& file) {
    std::string out(import_folder);
    if (!out.empty() && out.back() != '\\')
        out += '\\';
    // The package file and its picture folder are copied side by side into the import folder.
    const std::filesystem::path below =
        picture_folder.filename() / file.lexically_relative(picture_folder);
    append_with_backslashes(out, below);
    return out;
}

std::string imported_file_url(std::string_view import_folder,
                              const std::filesystem::path& picture_folder,
                              const std::filesystem::path& file) {
    const std::string path = imported_path(import_folder, picture_folder, file);
    std::string url = "file:///";
    text::append_percent_encoded(url, path, [](char c, std::size_t i) {
        // The drive's colon is the only one a Windows path holds.
        return settings::forbidden_in_windows_name(c) && !(c == ':' && i == 1);
    });
    return url;
}

}  // namespace tovrel::generation
