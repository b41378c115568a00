#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/itemlist/item_list.h"

// The failure report: the rows the last written run could not copy, each with its reason, kept
// beside the list file so a seller can open it and a later retry knows which rows to run. GBK
// text with CR LF like the list file: a header line, then one line per failed row with the list
// file's four fields and the reason, all separated by "||".

namespace tovrel::generation {

/// One failed row as the report keeps it.
struct FailedRow {
    itemlist::ItemRow row;
    std::string reason;

    bool operator==(const FailedRow&) const = default;
};

/// What follows the list file's stem in the report's name.
inline constexpr std::string_view kFailureReportSuffix = "_失败原因.txt";
/// The stem used for a list that came from no file; its report lies in the run directory.
inline constexpr std::string_view kDefaultListStem = "宝贝列表";

/// "<stem>_失败原因.txt" in the list file's folder.
std::filesystem::path failure_report_file(const std::filesystem::path& list_file);
/// The report of a list that came from no file: "宝贝列表_失败原因.txt" in the run directory.
std::filesystem::path default_failure_report_file(const std::filesystem::path& home);

/// The report's bytes (GBK): the header line, then one line per row; fields are made safe as
/// the list file makes them, so every line reads back as five fields.
std::string format_failure_report(const std::vector<FailedRow>& rows);
/// The rows of a report's bytes; the header, blank lines and lines of another shape are
/// skipped.
std::vector<FailedRow> parse_failure_report(std::string_view bytes);

/// Replaces the report with the rows in one step; with no rows the report is removed, so an
/// old one never names rows that have since been copied. False with a reason in *error when
/// the file could not be written or removed.
bool save_failure_report(const std::filesystem::path& file, const std::vector<FailedRow>& rows,
                         std::string* error);
/// Reads the report into *rows; a missing report gives no rows. False with a reason in *error
/// when the file exists but cannot be read.
bool load_failure_report(const std::filesystem::path& file, std::vector<FailedRow>* rows,
                         std::string* error);

}  // namespace tovrel::generation
