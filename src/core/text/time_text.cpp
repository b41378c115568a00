/*
 * Reads the local clock into LocalTime and formats it as a stamp with unit suffixes, as a dashed
 * date, or as epoch seconds or milliseconds. The epoch value reads the fields as UTC+8 wall time,
 * whatever the process zone is.
 */
#include "core/text/time_text.h"

#include <ctime>

namespace tovrel::text {
namespace {

constexpr std::int64_t kBeijingOffsetSeconds = 8 * 3600;

/// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the previous year, so that a leap day falls at the
    // end of the shifted year.
    y -= m <= 2;
    // Floor division for negative years, so that era is rounded down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months are counted from March: m = 3 gives (0 + 2) / 5 = 0, and m = 1 gives (1530 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string two_digits(int value) {
    std::string s = std::to_string(value);
    // Only 0 to 9 are padded; negative or larger values are printed as they are.
    return value >= 0 && value < 10 ? "0" + s : s;
}

}  // namespace

LocalTime now_local() {
    const auto now = std::chrono::system_clock::now();
    const auto since_epoch = now.time_since_epoch();
    // floor keeps the millisecond part non-negative even before the epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds).count();
    const std::time_t tt = static_cast<std::time_t>(seconds.count());
    std::tm tm{};
    LocalTime t;
    // If the conversion fails, the result is a default-constructed LocalTime.
    if (localtime_r(&tt, &tm) == nullptr)
        return t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    t.millisecond = static_cast<int>(millis);
    return t;
}

std::string TimeStamp(const LocalTime& t) {
    std::string s = std::to_string(t.year) + "年" + std::to_string(t.month) + "月" +
                    std::to_string(t.day) + "日";
    // Trailing zero units are dropped: 14:30:00 ends at the minutes, and midnight gives the date
    // alone. A zero hour before a nonzero minute is still printed.
    if (t.hour == 0 && t.minute == 0 && t.second == 0)
        return s;
    s += std::to_string(t.hour) + "时";
    if (t.minute == 0 && t.second == 0)
        return s;
    s += std::to_string(t.minute) + "分";
    if (t.second == 0)
        return s;
    s += std::to_string(t.second) + "秒";
    return s;
}

std::string TimeStamp() {
    return TimeStamp(now_local());
}

std::string DateText(const LocalTime& t) {
    return std::to_string(t.year) + "-" + two_digits(t.month) + "-" + two_digits(t.day);
}

std::int64_t SecondsSince1970Beijing(const LocalTime& t) {
    const std::int64_t days =
        days_from_civil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // Subtracting 8 hours treats the fields as UTC+8 time, so 08:00:00 on the epoch day gives 0.
    return days * 86400 + std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second -
           kBeijingOffsetSeconds;
}

std::string UnixTimeText(bool milliseconds, const LocalTime& t) {
    const std::int64_t seconds = SecondsSince1970Beijing(t);
    // Milliseconds are the seconds times 1000 plus the stored millisecond part.
    return std::to_string(milliseconds ? seconds * 1000 + t.millisecond : seconds);
}

std::string UnixTimeText(bool milliseconds) {
    return UnixTimeText(milliseconds, now_local());
}

}  // namespace tovrel::text
