/*
 * Reads and rewrites single key values of a GBK INI text while keeping every other byte. The text
 * is split into lines that keep their own terminators, and locate finds the first matching section
 * and the first matching key inside it. set_ini_value rebuilds the text line by line, changing or
 * inserting exactly one line, or appending a section. Parsing works on raw GBK bytes and skips
 * double-byte trail bytes when looking for "]" or "="; names are compared after conversion to
 * UTF-8. read_ini_value and write_ini_value wrap these around a file, and the write replaces the
 * whole file.
 */
#include "core/settings/ini_file.h"

#include <vector>

#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"
#include "core/text/codepage.h"
#include "core/text/markers.h"

namespace tovrel::settings {
namespace {

struct Line {
    std::string_view content;     // without the line break
    std::string_view terminator;  // "\r\n", "\n" or "" on a last line without one
};

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    // An empty text yields no lines, so lines.back() may be taken only for a non-empty text.
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        // Only LF ends a line; a CR just before it joins the terminator. Example: "a\r\nb" gives
        // {"a", "\r\n"} and {"b", ""}.
        std::size_t end = (lf > 0 && text[lf - 1] == '\r') ? lf - 1 : lf;
        lines.push_back({text.substr(0, end), text.substr(end, lf + 1 - end)});
        text.remove_prefix(lf + 1);
    }
    return lines;
}

std::string_view trim_blanks(std::string_view text) {
    // A GBK trail byte is never below 0x40, so a blank or a tab is always a character of its own.
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The range of GBK lead bytes, each of which starts a two-byte character.
bool is_gbk_lead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The position of an ASCII character in GBK bytes, skipping the trail bytes of double-byte
// characters (which may equal "]" or "|").
std::size_t find_gbk(std::string_view gbk, char wanted) {
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        if (gbk[i] == wanted) {
            return i;
        }
        // The i + 1 check makes a lead byte at the very end count as one byte, so the scan never
        // steps past the text.
        if (is_gbk_lead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) {
            ++i;
        }
    }
    return std::string_view::npos;
}

std::string_view cut_gbk(std::string_view gbk, std::size_t max_bytes) {
    std::size_t i = 0;
    while (i < gbk.size()) {
        // The longest prefix of at most max_bytes that splits no two-byte character. Example: max
        // 3 over lead, trail, lead, trail gives the first 2 bytes.
        std::size_t width =
            (is_gbk_lead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) ? 2 : 1;
        if (i + width > max_bytes) {
            break;
        }
        i += width;
    }
    return gbk.substr(0, i);
}

bool same_name(std::string_view gbk_name, std::string_view utf8_name) {
    // Both names are compared in UTF-8, so a GBK name matches a UTF-8 name with the same
    // characters.
    return text::ascii_lower(text::GbkToUtf8(gbk_name)) == text::ascii_lower(utf8_name);
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> section_name(std::string_view content) {
    std::string_view trimmed = trim_blanks(content);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    trimmed.remove_prefix(1);
    // A "[name" line with no "]" still counts as a section, because substr with npos takes the
    // rest of the line.
    return trim_blanks(trimmed.substr(0, find_gbk(trimmed, ']')));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> key_line(std::string_view content) {
    std::string_view trimmed = trim_blanks(content);
    // A comment line is never a key line, even when it holds "=".
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    // The first "=" splits the line, so a value may itself hold "=": "url = a=b" gives key "url"
    // and value "a=b".
    std::size_t equals = find_gbk(trimmed, '=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{trim_blanks(trimmed.substr(0, equals)), trim_blanks(trimmed.substr(equals + 1))};
}

struct Found {
    std::optional<std::size_t> section;  // index of the section line
    std::size_t section_end = 0;         // index of the next section line, or the line count
    std::optional<std::size_t> key;      // index of the key line
};

Found locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Found found;
    // Only the first section of the given name is searched; a later section of the same name is
    // never looked at.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = section_name(lines[i].content);
        if (name && same_name(*name, section)) {
            found.section = i;
            break;
        }
    }
    if (!found.section) {
        return found;
    }
    found.section_end = lines.size();
    // The scan goes on past a found key to set section_end, which set_ini_value needs when it
    // inserts a key.
    for (std::size_t i = *found.section + 1; i < lines.size(); ++i) {
        if (section_name(lines[i].content)) {
            found.section_end = i;
            break;
        }
        auto line = key_line(lines[i].content);
        if (!found.key && line && same_name(line->key, key)) {
            found.key = i;
        }
    }
    return found;
}

bool has_line_break(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::optional<std::string> read_bytes(const std::filesystem::path& file) {
    std::error_code code;
    // A folder at the path reads as unreadable rather than as an empty file.
    if (std::filesystem::is_directory(file, code)) {
        return std::nullopt;
    }
    return platform::read_file(file);
}

}  // namespace

std::optional<std::string> find_ini_value(std::string_view gbk_text, std::string_view section,
                                          std::string_view key) {
    std::vector<Line> lines = split_lines(gbk_text);
    Found found = locate(lines, section, key);
    if (!found.key) {
        return std::nullopt;
    }
    // The dereference holds because locate records a key index only where key_line succeeded.
    std::string_view value = key_line(lines[*found.key].content)->value;
    // The cut is made on GBK bytes, before conversion, so the limit counts file bytes.
    return text::GbkToUtf8(cut_gbk(value, kIniValueMaxBytes));
}

std::optional<std::string> set_ini_value(std::string_view gbk_text, std::string_view section,
                                         std::string_view key, std::string_view value) {
    // A line break would split the new line and change the file's structure, so it is refused.
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) {
        return std::nullopt;
    }
    const std::string gbk_value = text::Utf8ToGbk(value);
    std::vector<Line> lines = split_lines(gbk_text);
    Found found = locate(lines, section, key);

    std::string out;
    out.reserve(gbk_text.size() + key.size() + gbk_value.size() + section.size() + 8);
    auto append_line = [&out](const Line& line) {
        out.append(line.content);
        out.append(line.terminator);
    };

    if (!found.section) {
        // Append the section; the last line keeps whether it ends in a line break.
        out.append(gbk_text);
        // open_end means the last line had no terminator. A CR LF then goes before the new section
        // and the key line ends without one: "a=1" becomes "a=1\r\n[S]\r\nk=v". An empty text
        // gives "[S]\r\nk=v\r\n".
        bool open_end = !gbk_text.empty() && lines.back().terminator.empty();
        if (open_end) {
            out.append("\r\n");
        }
        out.append("[" + text::Utf8ToGbk(section) + "]\r\n");
        out.append(text::Utf8ToGbk(key) + "=" + gbk_value);
        if (!open_end) {
            out.append("\r\n");
        }
        return out;
    }

    if (found.key) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i != *found.key) {
                append_line(lines[i]);
                continue;
            }
            // Keep the file's spelling of the key and any indentation; only the value changes.
            std::string_view content = lines[i].content;
            std::size_t equals = find_gbk(content, '=');
            // Keeping everything up to and including "=" preserves any blanks before it, while
            // blanks after "=" go with the old value: "key = old" becomes "key =new".
            out.append(content.substr(0, equals + 1));
            out.append(gbk_value);
            out.append(lines[i].terminator);
        }
        return out;
    }

    // Add the key after the section's last key line; blank and comment lines that follow it
    // stay in front of the next section, where they usually belong.
    std::size_t after = *found.section;
    // When the section holds no key lines, after stays on the section line and the key goes right
    // below it, ahead of any comments there.
    for (std::size_t i = after + 1; i < found.section_end; ++i) {
        if (key_line(lines[i].content)) {
            after = i;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        append_line(lines[i]);
        if (i == after) {
            // This follows the same rule as a new section: after an unterminated last line the
            // break goes before the new line and none after it.
            bool open_end = lines[i].terminator.empty();
            if (open_end) {
                out.append("\r\n");
            }
            out.append(text::Utf8ToGbk(key) + "=" + gbk_value);
            if (!open_end) {
                out.append("\r\n");
            }
        }
    }
    return out;
}

std::string read_ini_value(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view fallback) {
    // A missing file, an unreadable file or a folder at the path all give the fallback, as do a
    // missing section or key.
    std::optional<std::string> bytes = read_bytes(file);
    if (!bytes) {
        return std::string(fallback);
    }
    std::optional<std::string> value = find_ini_value(*bytes, section, key);
    return value ? std::move(*value) : std::string(fallback);
}

bool write_ini_value(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value, std::string* error) {
    std::error_code code;
    std::string old_text;
    // A missing file starts from empty text, so the write creates it. An existing file that cannot
    // be read stops the write instead of being overwritten.
    if (std::filesystem::exists(file, code)) {
        std::optional<std::string> bytes = read_bytes(file);
        if (!bytes) {
            if (error != nullptr) {
                *error = "cannot read " + file.string();
            }
            return false;
        }
        old_text = std::move(*bytes);
    }
    std::optional<std::string> new_text = set_ini_value(old_text, section, key, value);
    if (!new_text) {
        if (error != nullptr) {
            *error = "a line break in a name or value of " + file.string();
        }
        return false;
    }
    return platform::replace_file_contents(file, *new_text, error);
}

}  // namespace tovrel::settings
