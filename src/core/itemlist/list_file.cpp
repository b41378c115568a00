#include "core/itemlist/list_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/platform/replace_file.h"
#include "core/text/codepage.h"

namespace tovrel::itemlist {
namespace {

constexpr std::string_view kSeparator = "||";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kFullWidthSpace = "\u3000";

std::string_view trim_spaces(std::string_view text) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::string_view space : {std::string_view(" "), kFullWidthSpace}) {
            while (text.starts_with(space)) {
                text.remove_prefix(space.size());
                changed = true;
            }
            while (text.ends_with(space)) {
                text.remove_suffix(space.size());
                changed = true;
            }
        }
    }
    return text;
}

}  // namespace

std::vector<std::string> split_list_line(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t found = line.find(kSeparator, start);
        if (found == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, found - start));
        start = found + kSeparator.size();
    }
    if (fields.size() > 1 && fields.back().empty()) {
        fields.pop_back();
    }
    return fields;
}

std::vector<ItemRow> parse_list_file(std::string_view gbk_bytes) {
    // Decode before splitting: "|" can be the second byte of a GBK character.
    const std::string text = text::GbkToUtf8(gbk_bytes);
    std::string_view rest = text;
    std::vector<ItemRow> rows;
    while (!rest.empty()) {
        std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::vector<std::string> fields = split_list_line(line);
        if (fields.size() != 4) {
            continue;
        }
        rows.push_back({.title = std::move(fields[0]),
                        .price = std::move(fields[2]),
                        .address = std::move(fields[3]),
                        .id = std::move(fields[1])});
    }
    return rows;
}

std::string format_list_file(const std::vector<ItemRow>& rows) {
    std::string text;
    for (const ItemRow& row : rows) {
        text.append(row.title).append(kSeparator);
        text.append(row.id).append(kSeparator);
        text.append(row.price).append(kSeparator);
        text.append(row.address).append(kLineBreak);
    }
    return text::Utf8ToGbk(trim_spaces(text));
}

ImportResult import_list_file(const std::filesystem::path& file, ItemList& list) {
    ImportResult result;
    std::error_code code;
    if (std::filesystem::is_directory(file, code)) {
        result.error = file.string() + " is a folder";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + file.string();
        return result;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        result.error = "cannot read " + file.string();
        return result;
    }
    list.replace_all(parse_list_file(bytes.view()));
    result.ok = true;
    result.rows = list.size();
    return result;
}

ListFileMessage ExportResult::message() const {
    switch (outcome) {
        case ExportOutcome::Written:
            return kExportedMessage;
        case ExportOutcome::WriteFailed:
            return kExportFailedMessage;
        case ExportOutcome::NothingToExport:
            break;
    }
    return {};
}

ExportResult export_list_file(const ItemList& list, const std::filesystem::path& file) {
    ExportResult result;
    const std::vector<ItemRow> rows = list.rows();
    if (rows.empty()) {
        return result;
    }
    result.outcome = platform::replace_file_contents(file, format_list_file(rows), &result.error)
                         ? ExportOutcome::Written
                         : ExportOutcome::WriteFailed;
    return result;
}

}  // namespace tovrel::itemlist
