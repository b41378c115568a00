#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

// Where an item's pictures go and what they are called.

namespace tovrel::generation {

/// The title with every character that cannot stand in a folder name removed: "/", "\", ".",
/// "%", blank, ":", TAB, "*", "?", double quote, ">", "<", "|" and every control character.
std::string title_folder_name(std::string_view title);

/// The folder of the item's description pictures: the PictureFolder / title_folder_name. A title
/// that leaves no name gives the PictureFolder itself; the result never leaves the PictureFolder.
std::filesystem::path title_folder(const std::filesystem::path& picture_folder,
                                   std::string_view title);

/// A description picture's file name: ShortMd5 of the address as found (after "http://"), ".",
/// and the ImageType of the bytes.
std::string description_picture_name(std::string_view address, std::string_view bytes);

/// The file URL of a local file ("file:///…"): the absolute path with the characters that would
/// end or break an address percent-encoded; other characters stay as they are.
std::string file_url(const std::filesystem::path& file);

/// Names the main and sale-property pictures of one item: Md5Hex of the millisecond time text,
/// the title and the item id. Two pictures named in the same millisecond get different names.
class PictureNamer {
public:
    PictureNamer(std::string title, std::string num_id);
    /// The next picture's 32-digit name (without ".tbi").
    std::string next();
    /// The name made from a given millisecond time text; unique among this namer's names.
    std::string next(std::string_view milliseconds);

private:
    std::string m_title;
    std::string m_num_id;
    std::set<std::string> m_used;
};

}  // namespace tovrel::generation
