#pragma once

#include <string_view>

#include "core/ui.h"

// The checks of the page-range question, shared by the dialog and the command line.

namespace tovrel::itemlist {

/// How the question judges an answer.
enum class PageRangeVerdict {
    Accepted,  ///< read pages first to last
    BadPage,   ///< a page outside the listing: "起始页或结束页输入有误！请修改！"
    BadInterval,  ///< first after last or more than 35 apart:
                  ///< "超始页大于结束页或间隔大于35页！请修改！"
};

/// Judges the answer first..last for a listing of page_count pages. The first page must lie
/// below the last page of the listing, and last − first may be at most 35.
PageRangeVerdict check_page_range(const PageRange& range, int page_count);

/// The error label's text for a refused answer; "" for an accepted one.
std::string_view page_range_message(PageRangeVerdict verdict);

/// The integer value of a box's text as the dialog reads it: leading blanks, an optional sign
/// and the digits that follow; 0 for a text that does not start with a number. Values beyond
/// the int range stay at its ends.
int page_number_value(std::string_view text);

}  // namespace tovrel::itemlist
