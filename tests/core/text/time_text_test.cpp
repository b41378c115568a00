/*
 * Checks the time-text helpers on LocalTime values built by at. TimeStamp writes the date and time
 * with unit characters and no zero padding, and drops trailing parts that are zero. DateText
 * writes a zero-padded year-month-day. UnixTimeText counts seconds or milliseconds from the epoch,
 * reading the fields as UTC+8 wall time. now_local is compared against the system clock through
 * SecondsSince1970Beijing.
 */
#include "core/text/time_text.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

// The time parts default to zero, so a call with only year, month and day gives that day's
// midnight.
LocalTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.millisecond = millisecond;
    return t;
}

struct StampCase {
    const char* name;
    LocalTime time;
    std::string expected;
};

// A part is left out only when it and every smaller part are zero. So 9:00:07 keeps "0分" because
// seconds follow, and 0:05 keeps "0时", while midnight drops all three time parts. Milliseconds
// never appear.
TEST(TimeStamp, LeavesOutZeroParts) {
    const StampCase cases[] = {
        {"morning example", at(2015, 4, 1, 9, 5, 0), "2015年4月1日9时5分"},
        {"all parts", at(2015, 4, 1, 9, 5, 7), "2015年4月1日9时5分7秒"},
        {"zero minutes and seconds", at(2015, 4, 1, 9, 0, 0), "2015年4月1日9时"},
        {"zero minutes kept before seconds", at(2015, 4, 1, 9, 0, 7), "2015年4月1日9时0分7秒"},
        {"midnight", at(2015, 4, 1, 0, 0, 0), "2015年4月1日"},
        {"just after midnight", at(2015, 4, 1, 0, 5, 0), "2015年4月1日0时5分"},
        {"one second after midnight", at(2015, 4, 1, 0, 0, 1), "2015年4月1日0时0分1秒"},
        {"two-digit fields", at(2016, 12, 31, 23, 59, 59), "2016年12月31日23时59分59秒"},
        {"milliseconds ignored", at(2015, 4, 1, 9, 5, 0, 999), "2015年4月1日9时5分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeStamp(c.time), c.expected);
    }
}

TEST(DateText, TwoDigitMonthAndDay) {
    EXPECT_EQ(DateText(at(2015, 3, 5)), "2015-03-05");
    EXPECT_EQ(DateText(at(2015, 12, 25, 23, 59)), "2015-12-25");
    EXPECT_EQ(DateText(at(2016, 10, 1)), "2016-10-01");
}

struct UnixCase {
    const char* name;
    LocalTime time;
    bool milliseconds;
    std::string expected;
};

// Eight o'clock on the second day, read as UTC+8, is midnight UTC of that day, so 86400 s. With
// milliseconds this is 86400*1000+250 = 86400250. One second before eight on the first day gives
// -1. A millisecond of 7 becomes seconds*1000+7, which gives the "007" ending.
TEST(UnixTimeText, CountsFromBeijingEpoch) {
    const UnixCase cases[] = {
        {"second day, quarter second", at(1970, 1, 2, 8, 0, 0, 250), true, "86400250"},
        {"seconds drop milliseconds", at(1970, 1, 2, 8, 0, 0, 250), false, "86400"},
        {"epoch", at(1970, 1, 1, 8, 0, 0), false, "0"},
        {"before the epoch", at(1970, 1, 1, 7, 59, 59), false, "-1"},
        {"a 2015 time", at(2015, 4, 1, 9, 5, 0), false, "1427850300"},
        {"leap day", at(2016, 2, 29, 8, 0, 0), false, "1456704000"},
        {"millisecond zero padded by arithmetic", at(2015, 4, 1, 9, 5, 0, 7), true,
         "1427850300007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnixTimeText(c.milliseconds, c.time), c.expected);
    }
}

// before is read first so the result cannot be earlier than it. The 2 s window allows the clock to
// tick between std::time and now_local. tm_gmtoff comes from localtime_r and is the local offset
// east of UTC in seconds.
TEST(now_local, MatchesTheSystemClock) {
    const std::time_t before = std::time(nullptr);
    const LocalTime now = now_local();
    std::tm tm{};
    ASSERT_NE(localtime_r(&before, &tm), nullptr);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
    // Local broken-down time read as UTC+8, against the clock shifted by the local offset.
    const std::int64_t expected = static_cast<std::int64_t>(before) + tm.tm_gmtoff - 8 * 3600;
    const std::int64_t got = SecondsSince1970Beijing(now);
    EXPECT_GE(got, expected);
    EXPECT_LE(got, expected + 2);
    // The forms without a time argument use the current time; here they only need to produce some
    // text.
    EXPECT_FALSE(TimeStamp().empty());
    EXPECT_FALSE(UnixTimeText(true).empty());
}

}  // namespace
}  // namespace tovrel::text
