/*
 * Judges the user's page-range answer and gives the error label's text for a refusal. It also
 * reads a box's text as a number the way the dialog does, pinning values to the int range.
 */
#include "core/itemlist/page_range.h"

#include <climits>

#include "core/itemlist/listing_state.h"
#include "core/itemlist/listing_texts.h"

namespace tovrel::itemlist {

PageRangeVerdict check_page_range(const PageRange& range, int page_count) {
    const long long first = range.first;
    const long long last = range.last;
    // With page_count 50: 15..50 is accepted (35 apart, last may equal page_count), 1..37 is
    // BadInterval (36 apart), and 50..50 is BadPage because first must lie below page_count.
    if (last > page_count || first >= page_count || first < 1 || last < 1)
        return PageRangeVerdict::BadPage;
    if (last - first > kPageLimit || first > last)
        return PageRangeVerdict::BadInterval;
    return PageRangeVerdict::Accepted;
}

std::string_view page_range_message(PageRangeVerdict verdict) {
    switch (verdict) {
        case PageRangeVerdict::Accepted:
            return {};
        case PageRangeVerdict::BadPage:
            return kPageRangeBadPage;
        case PageRangeVerdict::BadInterval:
            return kPageRangeBadInterval;
    }
    return {};
}

int page_number_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Once past INT_MAX, the value stays pinned at INT_MAX + 1, so a long run of digits cannot
        // overflow. Negated, that is exactly INT_MIN, and unnegated it becomes INT_MAX below.
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace tovrel::itemlist
