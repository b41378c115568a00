/*
 * Reads a cookie Expires text into Unix seconds without relying on a fixed layout. The text is cut
 * into tokens at delimiter bytes, each token is tried as the time, then the day, the month and the
 * year, and only the first fit of each is kept. Two-digit years are widened, every field is
 * range-checked, and days_from_civil turns the date into a day count.
 */
#include "core/web/cookie_date.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/text/markers.h"

namespace tovrel::web {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // Counting years from March puts February's leap day at the end of each year; for 1970-01-01,
    // y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Tab and the listed punctuation ranges split tokens; digits, ':' and letters do not, so
// "07:28:00" stays one token while ",", "-" and spaces separate.
bool is_date_delimiter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x2f) || (u >= 0x3b && u <= 0x40) ||
           (u >= 0x5b && u <= 0x60) || (u >= 0x7b && u <= 0x7e);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads min..max leading digits of a token that may go on only with a non-digit.
std::optional<int> leading_number(std::string_view token, std::size_t min, std::size_t max,
                                  std::size_t* used = nullptr) {
    std::size_t n = 0;
    while (n < token.size() && is_digit(token[n])) {
        ++n;
    }
    // Counting all leading digits first makes "2015" fail a one-to-two-digit read instead of
    // yielding 20.
    if (n < min || n > max) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(token.data(), token.data() + n, value);
    if (used != nullptr) {
        *used = n;
    }
    return value;
}

// "hh:mm:ss" at the start of a token, each part one or two digits.
bool read_time(std::string_view token, int* h, int* m, int* s) {
    std::array<int, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::size_t used = 0;
        const auto part = leading_number(token, 1, 2, &used);
        if (!part) {
            return false;
        }
        parts[i] = *part;
        token.remove_prefix(used);
        // Only the first two parts need a following ':'; text after the seconds is ignored.
        if (i < 2) {
            if (token.empty() || token.front() != ':') {
                return false;
            }
            token.remove_prefix(1);
        }
    }
    *h = parts[0];
    *m = parts[1];
    *s = parts[2];
    return true;
}

}  // namespace

std::optional<std::int64_t> parse_cookie_date(std::string_view text) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::optional<int> day, month, year;
    bool have_time = false;
    int hour = 0, minute = 0, second = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_date_delimiter(text[i])) {
            ++i;
        }
        std::size_t end = i;
        while (end < text.size() && !is_date_delimiter(text[end])) {
            ++end;
        }
        const std::string_view token = text.substr(i, end - i);
        i = end;
        if (token.empty()) {
            continue;
        }
        // For "Wed, 21 Oct 2015 07:28:00 GMT": "Wed" and "GMT" fit nothing, "21" becomes the day,
        // "Oct" month 10, "2015" the year, "07:28:00" the time.
        if (!have_time && read_time(token, &hour, &minute, &second)) {
            have_time = true;
            continue;
        }
        if (!day) {
            day = leading_number(token, 1, 2);
            if (day) {
                continue;
            }
        }
        if (!month && token.size() >= 3) {
            const auto found =
                std::find(kMonths.begin(), kMonths.end(), text::ascii_lower(token.substr(0, 3)));
            if (found != kMonths.end()) {
                month = static_cast<int>(found - kMonths.begin()) + 1;
                continue;
            }
        }
        // A failed read leaves year empty, so a later token can still supply it.
        if (!year) {
            year = leading_number(token, 2, 4);
        }
    }
    if (!have_time || !day || !month || !year) {
        return std::nullopt;
    }
    int y = *year;
    // "15" becomes 2015 and "99" 1999; a three-digit year stays as written and fails the 1601
    // floor below.
    if (y >= 70 && y <= 99) {
        y += 1900;
    } else if (y >= 0 && y <= 69) {
        y += 2000;
    }
    if (y < 1601 || hour > 23 || minute > 59 || second > 59 || *day < 1 ||
        *day > days_in_month(y, *month)) {
        return std::nullopt;
    }
    return days_from_civil(y, *month, *day) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace tovrel::web
