#include "core/generation/package/package_writer.h"

#include <utility>

#include "core/generation/package/package_format.h"
#include "core/platform/replace_file.h"
#include "core/text/codepage.h"
#include "core/text/literal_replace.h"

namespace tovrel::generation {
namespace {

// Quoted fields are delimited by this marker while rows are being built elsewhere; any that
// reaches a value stands for a double quote.
constexpr std::string_view kQuoteMarker = "|*|";

std::string without_markers(std::string_view text) {
    return text::replace_every(text, kQuoteMarker, "\"");
}

// Inside a quoted field every double quote must come in pairs, or the field would end early and
// shift every later column. Values arrive with their quotes doubled; a run of odd length (a bare
// quote in a title, a marker turned into a quote) gets its partner. Even runs stay as they are.
std::string with_paired_quotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        std::size_t run = 0;
        while (i < text.size() && text[i] == '"') {
            ++run;
            ++i;
        }
        out.append(run + run % 2, '"');
    }
    return out;
}

// The field's GBK bytes. The quotes go around the encoded value: the encoding ends a value at
// a NUL, which must not take the closing quote with it.
std::string field_bytes(const PackageField& field) {
    auto text = without_markers(field.text);
    if (!field.quoted) {
        return text::Utf8ToGbk(text);
    }
    return '"' + text::Utf8ToGbk(with_paired_quotes(text)) + '"';
}

}  // namespace

bool AppendRow(RowsBuffer& rows, const ItemRecord& record, PackageVariant variant,
               std::string_view mall_item_host) {
    if (record.title.empty()) {
        return false;
    }
    rows.append(build_row(record, variant, mall_item_host));
    return true;
}

std::string serialize_package(const RowsBuffer& rows, PackageVariant variant) {
    std::string bytes = text::Utf8ToGbk(package_header(variant));
    for (const auto& row : rows.rows()) {
        // Field by field, so that a stray NUL in one value cannot cut off the rest of the file.
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                bytes += ',';
            }
            bytes += field_bytes(row[i]);
        }
        bytes += "\r\n";
    }
    return bytes;
}

bool write_package_file(const std::filesystem::path& path, const RowsBuffer& rows,
                        PackageVariant variant, std::string* error) {
    return platform::replace_file_contents(path, serialize_package(rows, variant), error);
}

}  // namespace tovrel::generation
