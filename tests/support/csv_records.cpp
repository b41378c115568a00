/*
 * Splits CSV text into records of fields and decodes percent escapes, for tests that read CSV
 * output.
 */
#include "support/csv_records.h"

#include <cstdlib>
#include <utility>

namespace tovrel::test {

std::vector<std::vector<std::string>> parse_csv_records(std::string_view text) {
    // Starts with one empty record so records.back() always exists; for an empty text that record
    // is popped below and no records come back.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote, while commas and line
            // breaks are kept as field text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(std::move(field));
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // After a final CR LF the trailing record is still empty and is dropped.
    if (records.back().empty())
        records.pop_back();
    return records;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % with fewer than two characters after it is copied as is; "%41" becomes "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            // strtol reads as many hex digits as it can, so a non-hex pair such as "zz" yields a
            // zero byte.
            out += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tovrel::test
