/*
 * Checks a Windows import folder given as UTF-8 text and brings it to one form. The path must
 * start with a drive letter, a colon and a separator. Each name between separators is then checked
 * against the Windows naming rules and appended with a backslash. Last, the whole result must
 * survive a round trip through GBK, and the first failed check ends the call with its reason in
 * why.
 */
#include "core/settings/import_folder_setting.h"

#include "core/text/codepage.h"
#include "core/text/markers.h"

namespace tovrel::settings {
namespace {

// Characters Windows allows in no file or folder name (besides the separators).
constexpr std::string_view kForbiddenInNames = "<>:\"|?*";

// Both kinds of slash count, so "D:/a" and "D:\a" give the same result.
bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool fail(std::string* why, std::string_view reason) {
    if (why != nullptr)
        *why = std::string(reason);
    return false;
}

}  // namespace

bool forbidden_in_windows_name(char c) {
    // Bytes from 0x80 up pass here, so UTF-8 multi-byte characters are left to the GBK check.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || kForbiddenInNames.find(c) != std::string_view::npos;
}

std::optional<std::string> windows_import_folder(std::string_view text, std::string* why) {
    text = text::trim_spaces(text);
    // Example: "c:\x" passes, while "c:x" (no separator), "\\server\share" and "1:\x" fail.
    const bool has_drive =
        text.size() >= 3 &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
        text[1] == ':' && is_separator(text[2]);
    if (!has_drive) {
        fail(why, "the import folder is a full Windows path on a drive, e.g. D:\\packages\\");
        return std::nullopt;
    }
    std::string out;
    // has_drive allowed only letters, so any byte from 'a' up is a lower-case letter and is
    // upper-cased.
    out += static_cast<char>(text[0] >= 'a' ? text[0] - 'a' + 'A' : text[0]);
    out += ":\\";
    std::string_view rest = text.substr(3);
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !is_separator(rest[end]))
            ++end;
        const std::string_view name = rest.substr(0, end);
        // The separator after a name is consumed too, so a trailing separator leaves rest empty
        // and adds no second backslash.
        rest.remove_prefix(end == rest.size() ? end : end + 1);
        if (name.empty())
            continue;  // doubled separators name no folder
        if (name == "." || name == "..") {
            fail(why, "the import folder names no \".\" or \"..\" folder");
            return std::nullopt;
        }
        for (const char c : name) {
            if (forbidden_in_windows_name(c)) {
                fail(why, "the import folder holds a character Windows forbids: < > : \" | ? *");
                return std::nullopt;
            }
        }
        // Windows does not keep a trailing "." or blank on a name, so such a name is refused.
        if (name.back() == '.' || name.back() == ' ') {
            fail(why, "a Windows folder name does not end in \".\" or a blank");
            return std::nullopt;
        }
        out.append(name);
        out += '\\';
    }
    // A character GBK lacks does not come back unchanged from the round trip, so the comparison
    // fails for it.
    if (text::GbkToUtf8(text::Utf8ToGbk(out)) != out) {
        fail(why, "the import folder holds a character the package's code page (GBK) lacks");
        return std::nullopt;
    }
    return out;
}

}  // namespace tovrel::settings
