#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A package for another PC: the seller names the folder on the Windows PC where the package will
// be imported, and the picture references in descriptions are written for that folder, as the
// files will lie there once the package file and its picture folder are copied into it.

namespace tovrel::generation {

/// Shown (title "信息：") when the import folder is not a Windows folder the package can name.
inline constexpr std::string_view kBadImportFolderText =
    "导入文件夹须是导入数据包的Windows电脑上以盘符开头的完整路径，如 D:\\数据包\\"
    "（不能含有 < > \" | ? * 等字符）";

/// The import folder in the form the references use: a drive letter, ":", and the folder's
/// names joined by backslashes, ending in one backslash ("D:/数据包" gives "D:\数据包\").
/// Nullopt, with the reason in why when given, for an empty text, a path that is not absolute
/// on a drive (relative, "\\server\share", "\folder"), a name "." or "..", a character that
/// Windows forbids in a name, or one that GBK cannot hold (the package is GBK).
std::optional<std::string> windows_import_folder(std::string_view text, std::string* why = nullptr);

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
