/*
 * Derives the folders, file names and references used for downloaded pictures. A title becomes a
 * folder name by dropping control bytes and the characters in kRemovedFromTitle; when nothing
 * usable is left, the picture folder itself is used. Description pictures are named by a short MD5
 * of the address plus the detected image type. PictureNamer hashes the time, title and num_id and
 * keeps the names it has issued, so each name is unique within that namer.
 */
#include "core/generation/pictures/picture_names.h"

#include <system_error>
#include <utility>

#include "core/generation/pictures/picture_type.h"
#include "core/text/codepage.h"
#include "core/text/digest.h"
#include "core/text/hex.h"
#include "core/text/time_text.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kRemovedFromTitle = "/\\.% :\t*?\"><|";
// Characters that would end an address or change its meaning inside a description.
constexpr std::string_view kEncodedInUrl = " \"#%<>?`{}|\\^'";

bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string title_folder_name(std::string_view title) {
    std::string name;
    name.reserve(title.size());
    for (const char c : title) {
        // Works byte by byte; the UTF-8 bytes of non-ASCII characters are all 0x80 or above, so
        // they are kept.
        if (!is_control(c) && kRemovedFromTitle.find(c) == std::string_view::npos) {
            name += c;
        }
    }
    return name;
}

std::filesystem::path title_folder(const std::filesystem::path& picture_folder,
                                   std::string_view title) {
    const std::string name = title_folder_name(title);
    // A title made only of removed characters, such as "..", leaves an empty name, and the
    // pictures go straight into the picture folder.
    if (name.empty()) {
        return picture_folder;
    }
    // Without "/" and "." the name is one plain path element; the check keeps it that way.
    const std::filesystem::path element(name);
    if (element.has_root_path() || element.has_parent_path() || element == "..") {
        return picture_folder;
    }
    return picture_folder / element;
}

std::string description_picture_name(std::string_view address, std::string_view bytes) {
    return text::ShortMd5(text::Utf8ToGbk(address)) + "." + ImageType(bytes);
}

std::string file_url(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    if (absolute.empty()) {
        absolute = file;
    }
    const std::string generic = absolute.generic_string();
    std::string url = "file://";
    if (!generic.starts_with('/')) {
        url += '/';
    }
    text::append_percent_encoded(url, generic, [](char c, std::size_t) {
        return is_control(c) || kEncodedInUrl.find(c) != std::string_view::npos;
    });
    return url;
}

PictureNamer::PictureNamer(std::string title, std::string num_id)
    : m_title(std::move(title)), m_num_id(std::move(num_id)) {}

std::string PictureNamer::next() {
    return next(text::UnixTimeText(true));
}

std::string PictureNamer::next(std::string_view milliseconds) {
    const std::string base = text::Utf8ToGbk(std::string(milliseconds) + m_title + m_num_id);
    std::string name = text::Md5Hex(base);
    // A second picture in the same millisecond would overwrite the first one's file.
    for (int counter = 1; m_used.contains(name); ++counter) {
        name = text::Md5Hex(base + "#" + std::to_string(counter));
    }
    m_used.insert(name);
    return name;
}

}  // namespace tovrel::generation
