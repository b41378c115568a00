/*
 * Writes, reads, saves and loads the failure report. format_failure_report joins each row's four
 * list fields and its cleaned reason with "||" and converts the text to GBK. parse_failure_report
 * converts it back and keeps only five-field lines, so what one writes the other reads. The save
 * and load functions wrap these with file handling, where no rows and a missing file both mean no
 * report.
 */
#include "core/generation/run/failure_report.h"

#include <system_error>

#include "core/itemlist/list_file_text.h"
#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"
#include "core/text/codepage.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kSeparator = "||";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kHeader = "名称||ID||价格||宝贝地址||失败原因";
constexpr std::size_t kFieldCount = 5;

// The reason comes from the program's own table, but a bar or a line break must never split
// the line that carries it.
std::string reason_field(std::string_view reason) {
    std::string out;
    for (const char c : reason) {
        out += (c == '|' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

}  // namespace

// stem drops the extension, so "shop.txt" gives "shop_失败原因.txt" in the same folder; building the
// suffix as a u8string makes the path read it as UTF-8.
std::filesystem::path failure_report_file(const std::filesystem::path& list_file) {
    std::filesystem::path name = list_file.stem();
    name += std::filesystem::path(
        std::u8string(kFailureReportSuffix.begin(), kFailureReportSuffix.end()));
    return list_file.parent_path() / name;
}

std::filesystem::path default_failure_report_file(const std::filesystem::path& home) {
    std::string name(kDefaultListStem);
    name += kFailureReportSuffix;
    return home / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string format_failure_report(const std::vector<FailedRow>& rows) {
    std::string text(kHeader);
    text += kLineBreak;
    for (const FailedRow& failed : rows) {
        const itemlist::ItemRow safe = itemlist::list_file_fields(failed.row);
        for (const std::string* field : {&safe.title, &safe.id, &safe.price, &safe.address}) {
            text += *field;
            text += kSeparator;
        }
        text += reason_field(failed.reason);
        text += kLineBreak;
    }
    // The text is built as UTF-8 throughout and converted once, at the end.
    return text::Utf8ToGbk(text);
}

std::vector<FailedRow> parse_failure_report(std::string_view bytes) {
    const std::string text = text::GbkToUtf8(bytes);
    std::vector<FailedRow> rows;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a line break is still read; the CR is removed next, so both CR LF
        // and bare LF endings parse.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line == kHeader)
            continue;
        auto fields = itemlist::split_list_line(line);
        // An empty reason after the last separator is not counted as a field.
        if (fields.size() == kFieldCount - 1 && line.ends_with(kSeparator))
            fields.emplace_back();
        // Lines with more or fewer fields, blank lines among them, are dropped without an error.
        if (fields.size() != kFieldCount)
            continue;
        // The file keeps title, id, price, address, while ItemRow is built here as title, price,
        // address, id, hence the reordered indexes.
        rows.push_back(FailedRow{{fields[0], fields[2], fields[3], fields[1]}, fields[4]});
    }
    return rows;
}

bool save_failure_report(const std::filesystem::path& file, const std::vector<FailedRow>& rows,
                         std::string* error) {
    if (!rows.empty())
        return platform::replace_file_contents(file, format_failure_report(rows), error);
    std::error_code code;
    // Removing a report that does not exist is not an error, so saving no rows when there was no
    // report succeeds.
    std::filesystem::remove(file, code);
    if (code && error != nullptr)
        *error = code.message();
    return !code;
}

bool load_failure_report(const std::filesystem::path& file, std::vector<FailedRow>* rows,
                         std::string* error) {
    // Cleared first, so every false return leaves *rows empty.
    rows->clear();
    std::error_code code;
    // An error while checking existence fails; a plain absence succeeds with no rows.
    if (!std::filesystem::exists(file, code)) {
        if (code && error != nullptr)
            *error = code.message();
        return !code;
    }
    // Anything but a file by that name (a folder, say) is a report that cannot be read.
    if (!std::filesystem::is_regular_file(file, code)) {
        if (error != nullptr)
            *error = file.string() + " is not a file";
        return false;
    }
    const std::optional<std::string> bytes = platform::read_file(file);
    if (!bytes) {
        if (error != nullptr)
            *error = "cannot read " + file.string();
        return false;
    }
    *rows = parse_failure_report(*bytes);
    return true;
}

}  // namespace tovrel::generation
