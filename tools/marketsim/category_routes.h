#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tovrel::marketsim {

class Server;

/// The open platform's API-tools path; "?act=props&cid=<cid>" answers the category's text.
inline constexpr std::string_view kPropsToolPath = "/apitools/ajax_props.do";
/// The maker's per-category archive; "?un=<token>" answers a ZIP holding "<cid>.txt".
inline constexpr std::string_view kArchivePath = "/qlmx_api/down.php";
/// The maker's missing-category notice; "?id=<item id>&cid=<cid>".
inline constexpr std::string_view kNoticePath = "/qlmx_api/mem.php";
/// The outside category service; "?cid=<cid>" answers the text as gzip of GBK.
inline constexpr std::string_view kCategoryServicePath = "/cat2.aspx";

/// The archive token's week number for a local date (year, month 1-12, day 1-31).
int archive_week(int year, int month, int day);

/// The archive token for a category in a week: hex(RC4(week text, "<cid>.txt.zip")).
std::string archive_token(std::string_view cid, int week);

/// The token that names the category's archive this week (local time).
std::string current_archive_token(std::string_view cid);

/// Adds the category services on the plain listener: API tools, the maker's archive and
/// notice, the outside category service, for every category of the simulated items.
void add_category_routes(Server& server);

}  // namespace tovrel::marketsim
