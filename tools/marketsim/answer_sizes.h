#pragma once

#include <cstddef>
#include <functional>

#include "marketsim/http_types.h"

// Answers the size of a real marketplace's, for timing whole runs: item pages of a few hundred
// kilobytes, a megabyte of category text, pictures of tens of kilobytes, and optionally a
// category of its own for every item page served. The added bytes change nothing an item's
// data is read from: the page gets a comment at its end, the category text more properties of
// names no item uses, a picture bytes after its end.

namespace tovrel::marketsim {

/// How large answers are made; 0 leaves that kind as it is.
struct AnswerSizes {
    std::size_t page_bytes = 0;      ///< item pages (HTML) padded up to this many bytes
    std::size_t category_bytes = 0;  ///< API-tools category answers padded up to this
    std::size_t picture_bytes = 0;   ///< good pictures padded up to this
    /// Every item page served names a category id of its own ("<cid><6 digits>"), whose
    /// API-tools answer is the original category's text.
    bool distinct_categories = false;
};

/// True when any of the sizes asks for a change.
bool changes_answers(const AnswerSizes& sizes);

/// The answer filter (Server::set_answer_filter) that makes answers as large as asked.
std::function<void(const Request&, Response&)> answer_size_filter(const AnswerSizes& sizes);

}  // namespace tovrel::marketsim
