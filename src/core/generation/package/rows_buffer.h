#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel::generation {

/// One field of a package row: its value as the row carries it (quotes already doubled where
/// the format doubles them), whether it is written between double quotes, and whether it is
/// free text that may hold HTML markup.
struct PackageField {
    std::string text;
    bool quoted = false;
    bool html = false;

    bool operator==(const PackageField&) const = default;
};

/// One package row: its fields in column order.
using PackageRow = std::vector<PackageField>;

/// The finished rows of a run in the order they were appended. Each field is kept apart, so a
/// rewrite of one description can never reach into another field or row. Not locked: the run
/// guards it with its own lock.
class RowsBuffer {
public:
    /// Adds a row after the existing ones.
    void append(PackageRow row);
    /// Removes every row.
    void clear();
    /// The number of rows.
    std::size_t size() const { return m_rows.size(); }
    /// True when no row has been appended.
    bool empty() const { return m_rows.empty(); }
    /// The rows in the order they were appended.
    const std::vector<PackageRow>& rows() const { return m_rows; }

    /// Runs the rewrite over each field that may hold HTML (the descriptions), one field at a
    /// time.
    void for_each_html_field(const std::function<void(std::string&)>& rewrite);

    /// True when some field of some row contains the needle, case respected.
    bool contains(std::string_view needle) const;
    /// True when some field of some row contains the needle, ASCII letter case ignored.
    bool contains_ignore_case(std::string_view needle) const;

private:
    std::vector<PackageRow> m_rows;
};

}  // namespace tovrel::generation
