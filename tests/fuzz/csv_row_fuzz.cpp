// Package rows of any item text, in both variants: the written file reads back, by the usual
// quoting rules, as the header lines and one row per item with every column in its place, and
// a quoted value without quotes reads back as its GBK text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/generation/item_record.h"
#include "core/generation/package/package_format.h"
#include "core/generation/package/package_writer.h"
#include "core/generation/package/rows_buffer.h"
#include "core/text/codepage.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using namespace tovrel::generation;
using fuzz::check;

using CsvRow = std::vector<std::string>;

// Reads CSV records the way spreadsheet programs do: a field that starts with a quote runs to
// the quote that is not doubled and may hold separators and line breaks. GBK trail bytes are
// never a quote, comma, CR or LF, so the bytes can be read without decoding them.
std::vector<CsvRow> read_csv(std::string_view bytes) {
    std::vector<CsvRow> rows;
    std::size_t i = 0;
    while (i < bytes.size()) {
        CsvRow row;
        while (true) {
            std::string field;
            if (i < bytes.size() && bytes[i] == '"') {
                ++i;
                while (i < bytes.size()) {
                    if (bytes[i] == '"') {
                        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += bytes[i++];
                }
            }
            while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') {
                field += bytes[i++];
            }
            row.push_back(std::move(field));
            if (i < bytes.size() && bytes[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < bytes.size() && bytes[i] == '\r') {
            ++i;
        }
        if (i < bytes.size() && bytes[i] == '\n') {
            ++i;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The record fields that a part of the input fills, in turn.
std::string ItemRecord::*const kFields[] = {
    &ItemRecord::title,       &ItemRecord::cid,       &ItemRecord::location_state,
    &ItemRecord::description, &ItemRecord::price,     &ItemRecord::cateProps,
    &ItemRecord::skuProps,    &ItemRecord::propAlias, &ItemRecord::num_id,
    &ItemRecord::inputValues, &ItemRecord::subtitle,  &ItemRecord::wireless_desc,
    &ItemRecord::foodparame,  &ItemRecord::inputPids, &ItemRecord::picture,
};

// Bare columns take numbers and codes from the program itself, never free text; the input's
// text goes into them without the characters that would end them.
void keep_bare_fields_bare(PackageRow& row) {
    for (PackageField& field : row) {
        if (!field.quoted) {
            std::erase_if(field.text, [](char c) {
                return c == ',' || c == '"' || c == '\r' || c == '\n' || c == '|';
            });
        }
    }
}

void check_variant(const std::vector<ItemRecord>& records, PackageVariant variant) {
    RowsBuffer rows;
    std::vector<PackageRow> built;
    for (const ItemRecord& record : records) {
        PackageRow row = build_row(record, variant, "detail.tmall.com");
        keep_bare_fields_bare(row);
        built.push_back(row);
        rows.append(std::move(row));
    }
    const std::string bytes = serialize_package(rows, variant);
    check(text::GbkToUtf8(bytes).size() >= package_header(variant).size(),
          "the file starts with the header");
    const std::vector<CsvRow> read = read_csv(bytes);
    const std::size_t header_lines = variant == PackageVariant::Taobao4 ? 1 : 3;
    check(read.size() == header_lines + records.size(), "one record per row after the header");
    for (std::size_t r = 0; r < built.size(); ++r) {
        const CsvRow& fields = read[header_lines + r];
        check(fields.size() == column_count(variant), "every row has every column");
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const PackageField& field = built[r][c];
            if (field.text.find_first_of(std::string_view("\"|\0", 3)) == std::string::npos) {
                check(fields[c] == text::Utf8ToGbk(field.text), "a plain value reads back");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto part = fuzz::parts(data, size, 1);
    std::vector<ItemRecord> records(1);
    for (std::size_t i = 0; i < part.size(); ++i) {
        const std::size_t field = i % std::size(kFields);
        if (i > 0 && field == 0) {
            records.emplace_back();
        }
        records.back().*kFields[field] = std::string(part[i]);
    }
    check_variant(records, PackageVariant::Taobao5);
    check_variant(records, PackageVariant::Taobao4);
    return 0;
}
