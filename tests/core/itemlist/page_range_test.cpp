/*
 * Tests the check of a first and last page, as typed into a dialog, against a listing's page
 * count, then the message shown for each refusal and the conversion of box text into numbers.
 */
#include "core/itemlist/page_range.h"

#include <climits>

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

// The cases show that first must lie in 1 to page_count - 1 and last in 1 to page_count, and page
// errors win over interval errors. last minus first may be at most 35: 1 to 36 and 15 to 50 pass,
// while 1 to 37 and 14 to 50 fail. first after last is an interval error.
TEST(PageRangeTest, ChecksAnswersLikeTheDialog) {
    struct Case {
        const char* name;
        int first;
        int last;
        int page_count;
        PageRangeVerdict verdict;
    };
    const Case cases[] = {
        {"1 to 36 of 50", 1, 36, 50, PageRangeVerdict::Accepted},
        {"1 to 37 of 50", 1, 37, 50, PageRangeVerdict::BadInterval},
        {"50 to 50 of 50", 50, 50, 50, PageRangeVerdict::BadPage},
        {"51 to 51 of 50", 51, 51, 50, PageRangeVerdict::BadPage},
        {"10 to 12 of 50", 10, 12, 50, PageRangeVerdict::Accepted},
        {"15 to 50 of 50", 15, 50, 50, PageRangeVerdict::Accepted},
        {"14 to 50 of 50", 14, 50, 50, PageRangeVerdict::BadInterval},
        {"first after last", 20, 10, 50, PageRangeVerdict::BadInterval},
        {"first 0", 0, 10, 50, PageRangeVerdict::BadPage},
        {"last 0", 5, 0, 50, PageRangeVerdict::BadPage},
        {"last past the listing", 40, 51, 50, PageRangeVerdict::BadPage},
        {"49 to 50 of 50", 49, 50, 50, PageRangeVerdict::Accepted},
        {"extreme values", INT_MIN, INT_MAX, 50, PageRangeVerdict::BadPage},
        {"widest from the far end", 1, INT_MAX, INT_MAX, PageRangeVerdict::BadInterval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check_page_range({c.first, c.last}, c.page_count), c.verdict);
    }
}

TEST(PageRangeTest, NamesTheRefusals) {
    // An accepted range has no message, so an empty string can mean the range passed.
    EXPECT_EQ(page_range_message(PageRangeVerdict::Accepted), "");
    EXPECT_EQ(page_range_message(PageRangeVerdict::BadPage), "起始页或结束页输入有误！请修改！");
    EXPECT_EQ(page_range_message(PageRangeVerdict::BadInterval),
              "超始页大于结束页或间隔大于35页！请修改！");
}

// Leading spaces and a sign are read, then digits up to the first non-digit, so "3页" gives 3. No
// digits gives 0. Values out of range clamp to INT_MAX or INT_MIN.
TEST(PageRangeTest, ReadsBoxTextsAsNumbers) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"12", 12},
        {" 7", 7},
        {"", 0},
        {"abc", 0},
        {"3页", 3},
        {"-4", -4},
        {"+5", 5},
        {"0", 0},
        {"99999999999999", INT_MAX},
        {"-99999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(page_number_value(c.text), c.value);
    }
}

}  // namespace
}  // namespace tovrel::itemlist
