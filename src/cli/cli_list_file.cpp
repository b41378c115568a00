#include "cli/cli_list_file.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kUnreadSuffix = ".unread";

// The file's bytes; "" for a file that does not exist, nothing when one cannot be read.
std::optional<std::string> bytes_of(const std::filesystem::path& file) {
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        return code ? std::nullopt : std::optional<std::string>(std::string());
    }
    return platform::read_file(file);
}

// Appends the lines to FILE.unread. Written whole through the one atomic writer, so that a
// failure leaves the earlier lines as they were.
bool keep_unread_lines(const std::filesystem::path& list_file,
                       const std::vector<std::string>& lines, std::string* error) {
    const auto target = unread_file(list_file);
    auto bytes = bytes_of(target);
    if (!bytes) {
        *error = "cannot read " + target.string();
        return false;
    }
    // A last line may have no line break; the next line must not join it.
    const auto end_line = [&bytes] {
        if (!bytes->empty() && !bytes->ends_with('\n')) {
            *bytes += "\r\n";
        }
    };
    end_line();
    for (const std::string& line : lines) {
        *bytes += line;
        end_line();
    }
    return platform::replace_file_contents(target, *bytes, error);
}

// A read list file's skipped lines are reported; an unread one's message is shown and the
// reason given.
std::optional<itemlist::ImportResult> reported(itemlist::ImportResult imported, CliUi& ui) {
    if (!imported.ok) {
        const auto failed = imported.message();
        ui.show_message(failed.title, failed.text);
        ui.warn(imported.error);
        return std::nullopt;
    }
    itemlist::report_unread_lines(imported, ui);
    return imported;
}

}  // namespace

std::filesystem::path unread_file(const std::filesystem::path& list_file) {
    std::filesystem::path file = list_file;
    file += kUnreadSuffix;
    return file;
}

std::optional<itemlist::ImportResult> load_list_file(const std::filesystem::path& file,
                                                     itemlist::ItemList& list, CliUi& ui) {
    return reported(itemlist::import_list_file(file, list), ui);
}

std::optional<itemlist::ImportResult> load_list_file(const std::filesystem::path& file,
                                                     app::Session& session, CliUi& ui) {
    return reported(session.import_list(file, app::ListFileRole::Source), ui);
}

bool write_list_file_back(const itemlist::ItemList& list, const std::filesystem::path& file,
                          const itemlist::ImportResult& imported, CliUi& ui) {
    std::string error;
    if (!imported.unread.empty()) {
        if (!keep_unread_lines(file, imported.unread, &error)) {
            ui.warn(error + "; " + file.string() + " is left as it was");
            return false;
        }
        ui.warn(counted(imported.unread.size(), "line", "lines") + " of " + file.string() +
                " that could not be read were appended to " + unread_file(file).string());
    }
    const std::vector<itemlist::ItemRow> rows = list.rows();
    if (!platform::replace_file_contents(file, itemlist::format_list_file(rows), &error)) {
        const auto failed = itemlist::kExportFailedMessage;
        ui.show_message(failed.title, failed.text);
        ui.warn(error);
        return false;
    }
    if (imported.encoding == itemlist::ListFileEncoding::Utf8) {
        ui.warn(file.string() + " was read as UTF-8 and is written back in GBK");
    }
    return true;
}

}  // namespace tovrel::cli
