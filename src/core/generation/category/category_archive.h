#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "core/text/time_text.h"
#include "core/web/web_context.h"

// The maker's per-category archive: a ZIP that holds <cid>.txt, asked for with a token that
// changes every week.

namespace tovrel::generation {

/// The most bytes one archive may unpack; the rest of its entries are skipped.
inline constexpr std::uint64_t kMaxArchiveBytes = 64u << 20;

/// The token's week number for a local date: d = the whole days since 1 January plus the
/// weekday of 1 January (Sunday 1 … Saturday 7) minus 1; the week is d / 7, plus 1 when d is not
/// a multiple of 7 (a year that starts on a Sunday begins with week 0).
int archive_week_number(const text::LocalTime& now);

/// The "un" value: upper-case hex of RC4 over "<cid>.txt.zip" with the week number's decimal
/// text as the key.
std::string archive_token(std::string_view cid, int week);

/// "http://<MakerService>/qlmx_api/down.php?un=<token>".
std::string archive_address(std::string_view maker_service, std::string_view token);

/// True for an archive entry the cache may take: "<digits>.txt".
bool is_category_archive_entry(std::string_view name);

/// Asks for the category's archive and, when home is set and the id is all digits, unpacks its
/// "<digits>.txt" entries into home/options. The archive is kept under a temporary name of its
/// own only while it is unpacked. Downloads of the same category wait for one another, from
/// the request to the removal; nothing else waits, and a cancel of the web context ends the
/// download at once.
void fetch_category_archive(const web::WebContext& web, const std::filesystem::path& home,
                            std::string_view cid, const text::LocalTime& now = text::now_local());

}  // namespace tovrel::generation
