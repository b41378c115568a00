#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// An INI file in GBK with CR LF line ends, read and written one key at a time. Section and key
// names match with ASCII letter case ignored; names and values are UTF-8 in the program. Spaces
// and tabs around names and values are not part of them; a line starting with ";" is a comment.

namespace tovrel::settings {

/// The longest value a read returns, counted in GBK bytes; longer values are cut, never inside
/// a character.
inline constexpr std::size_t kIniValueMaxBytes = 10239;

/// The value of key in section of the GBK file text, or nullopt when the section or the key is
/// missing. The first matching section and, inside it, the first matching key count.
std::optional<std::string> find_ini_value(std::string_view gbk_text, std::string_view section,
                                          std::string_view key);

/// The file text with key in section set to value: the key line is rewritten in place, or added
/// after the section's last key line, or the section is appended with it. Every other line keeps
/// its bytes, and the last line keeps whether it ends in a line break. Names and value must not
/// hold a line break; nullopt when one does.
std::optional<std::string> set_ini_value(std::string_view gbk_text, std::string_view section,
                                         std::string_view key, std::string_view value);

/// Reads one value from the file; fallback when the file, the section or the key is missing
/// (a key that is present with an empty value reads as "").
std::string read_ini_value(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view fallback = {});

/// Writes one value to the file, creating the file, the section and the key as needed. The file
/// is replaced in one step, so a crash never leaves half of it. False (with the reason in error,
/// when given) when the file cannot be read or written or a name or the value holds a line
/// break.
bool write_ini_value(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value, std::string* error = nullptr);

}  // namespace tovrel::settings
