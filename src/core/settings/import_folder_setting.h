#pragma once

#include <optional>
#include <string>
#include <string_view>

// The import folder a seller sets for a package meant for another PC: a folder on the Windows PC
// where the package will be imported. Only a full path on a drive can be named by the package.

namespace tovrel::settings {

/// Shown (title "信息：") when the import folder is not a Windows folder the package can name.
inline constexpr std::string_view kBadImportFolderText =
    "导入文件夹须是导入数据包的Windows电脑上以盘符开头的完整路径，如 D:\\数据包\\"
    "（不能含有 < > \" | ? * 等字符）";

/// True for a character Windows allows in no file or folder name: a control character or one
/// of < > : " | ? * (the separators aside).
bool forbidden_in_windows_name(char c);

/// The import folder in the form the references use: a drive letter, ":", and the folder's
/// names joined by backslashes, ending in one backslash ("D:/数据包" gives "D:\数据包\").
/// Nullopt, with the reason in why when given, for an empty text, a path that is not absolute
/// on a drive (relative, "\\server\share", "\folder"), a name "." or "..", a character that
/// Windows forbids in a name, or one that GBK cannot hold (the package is GBK).
std::optional<std::string> windows_import_folder(std::string_view text, std::string* why = nullptr);

}  // namespace tovrel::settings
