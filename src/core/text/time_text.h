#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tovrel::text {

/// A broken-down local date and time.
struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

/// The current local time.
LocalTime now_local();

/// "2015年4月1日9时5分": no leading zeros; zero seconds are left out, zero minutes and seconds
/// both, and the whole time part at midnight.
std::string TimeStamp(const LocalTime& t);
std::string TimeStamp();

/// "2015-03-05": the full year, month and day with two digits.
std::string DateText(const LocalTime& t);

/// Seconds from 1970-01-01 08:00:00 to the local time t (as if local time were UTC+8), as text;
/// with milliseconds, those seconds × 1000 plus t's millisecond.
std::string UnixTimeText(bool milliseconds, const LocalTime& t);
std::string UnixTimeText(bool milliseconds);

/// Seconds from 1970-01-01 08:00:00 to the local time t, as a number.
std::int64_t SecondsSince1970Beijing(const LocalTime& t);

}  // namespace tovrel::text
