/*
 * Holds the run's finished rows as vectors of separate fields. append adds a row at the end and
 * clear empties the buffer. for_each_html_field lets a rewrite change each HTML-flagged field's
 * text in place. Both contains scans check field by field and stop at the first hit.
 */
#include "core/generation/package/rows_buffer.h"

#include <utility>

#include "core/text/markers.h"

namespace tovrel::generation {

void RowsBuffer::append(PackageRow row) {
    m_rows.push_back(std::move(row));
}

void RowsBuffer::clear() {
    m_rows.clear();
}

void RowsBuffer::for_each_html_field(const std::function<void(std::string&)>& rewrite) {
    for (auto& row : m_rows) {
        for (auto& field : row) {
            if (field.html) {
                rewrite(field.text);
            }
        }
    }
}

// Each field is searched on its own, so a match is never found across a field or row boundary.
bool RowsBuffer::contains(std::string_view needle) const {
    for (const auto& row : m_rows) {
        for (const auto& field : row) {
            if (field.text.find(needle) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

bool RowsBuffer::contains_ignore_case(std::string_view needle) const {
    for (const auto& row : m_rows) {
        for (const auto& field : row) {
            if (text::find_ignore_case(field.text, needle) != std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tovrel::generation
