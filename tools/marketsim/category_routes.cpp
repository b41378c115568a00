/*
 * Serves the category texts on the plain listener in three forms: UTF-8 text from the API-tools
 * path, a stored ZIP named by a weekly token, and gzip of GBK from the category service. A token
 * comes from the local date's week number combined with the category's file name through RC4,
 * written as upper-case hex. The archive handler recomputes this week's token for every known cid
 * and compares, so a token only works during its own week.
 */
#include "marketsim/category_routes.h"

#include "marketsim/archive_bytes.h"
#include "marketsim/category_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

// The Gregorian rule: every fourth year, except centuries not divisible by 400.
bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1 January to the date, and the weekday of 1 January (0 Sunday … 6 Saturday) by
// Gauss's rule, so the simulator does not share the program's calendar code.
int day_of_year(int year, int month, int day) {
    // Days before each month in a common year, with the leap day added after February; 1 March in
    // a leap year gives 59 + 0 + 1 = 60. Nothing checks that month is 1 to 12.
    static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kBefore[month - 1] + day - 1 + (month > 2 && leap(year) ? 1 : 0);
}

int new_year_weekday(int year) {
    // Gauss's formula for the weekday of 1 January, with y the year before; the y % 100 and y %
    // 400 terms account for century years that skip the leap day.
    const int y = year - 1;
    return (1 + 5 * (y % 4) + 4 * (y % 100) + 6 * (y % 400)) % 7;
}

// Any act other than "props", or an unknown cid, gets an empty 200 body.
void api_tools(const Request& req, Response& res) {
    const std::string text = req.param("act").value_or("") == "props"
                                 ? sim_category_text(req.param("cid").value_or(""))
                                 : std::string();
    res.set_text(text, "text/html; charset=utf-8");
}

// A token from another week matches no category and gets an empty 404.
void archive(const Request& req, Response& res) {
    const std::string token = req.param("un").value_or("");
    for (const std::string& cid : sim_category_ids()) {
        if (token == current_archive_token(cid)) {
            res.set_text(stored_zip({{cid + ".txt", sim_category_text(cid)}}), "application/zip");
            return;
        }
    }
    res.status = 404;
    res.set_text("", "text/html");
}

void category_service(const Request& req, Response& res) {
    const std::string text = sim_category_text(req.param("cid").value_or(""));
    if (text.empty()) {
        res.status = 404;
        res.set_text("", "text/html");
        return;
    }
    // The text is converted to GBK and then gzipped, in that order.
    res.set_text(gzip_bytes(to_gbk(text)), "application/octet-stream");
}

}  // namespace

// d counts days from the Sunday on or before 1 January, and the week is d / 7 rounded up, so weeks
// run Monday to Sunday. When 1 January is a Sunday (weekday 0), it gives d 0 and week 0, 2 January
// week 1, 8 January (d 7) still week 1, and 9 January week 2.
int archive_week(int year, int month, int day) {
    const int d = day_of_year(year, month, day) + new_year_weekday(year);
    return d / 7 + (d % 7 != 0 ? 1 : 0);
}

// The week enters only as its decimal text, so the token depends on nothing but the cid and the
// week number.
std::string archive_token(std::string_view cid, int week) {
    return hex_upper(rc4(std::to_string(week), std::string(cid) + ".txt.zip"));
}

std::string current_archive_token(std::string_view cid) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r (POSIX) uses the local time zone, so tokens change at local midnight going into
    // a Monday.
    localtime_r(&now, &local);
    return archive_token(cid, archive_week(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

void add_category_routes(Server& server) {
    server.on_get(std::string(kPropsToolPath), api_tools, PathMatch::Exact, Schemes::Http);
    server.on_get(std::string(kArchivePath), archive, PathMatch::Exact, Schemes::Http);
    // The notice answers "ok" whatever its query holds.
    server.on_get(
        std::string(kNoticePath), [](const Request&, Response& res) { res.set_text("ok"); },
        PathMatch::Exact, Schemes::Http);
    server.on_get(std::string(kCategoryServicePath), category_service, PathMatch::Exact,
                  Schemes::Http);
}

}  // namespace tovrel::marketsim
