/*
 * Wraps another Ui so that address analysis can ask for a page range on the command line. Log
 * lines and messages pass straight to the inner Ui. ask_page_range prompts on the terminal stream,
 * repeating until check_page_range accepts. Without a terminal it shows the dialog's explanation
 * as a message and returns nothing. parse_page_range reads the "FIRST-LAST" text of --pages with
 * the same number reading as the prompt.
 */
#include "cli/page_range_prompt.h"

#include "core/itemlist/listing_texts.h"
#include "core/itemlist/page_range.h"

namespace tovrel::cli {
namespace {

using itemlist::check_page_range;
using itemlist::PageRangeVerdict;

}  // namespace

std::optional<PageRange> parse_page_range(std::string_view text) {
    // The first "-" after the first character, so that a negative first page still splits.
    const std::size_t dash = text.size() > 1 ? text.find('-', 1) : std::string_view::npos;
    // A dash at the end, as in "5-", leaves no last page and gives nothing.
    if (dash == std::string_view::npos || dash + 1 >= text.size())
        return std::nullopt;
    return PageRange{itemlist::page_number_value(text.substr(0, dash)),
                     itemlist::page_number_value(text.substr(dash + 1))};
}

PageRangePrompt::PageRangePrompt(Ui& inner, std::istream* terminal, std::ostream& prompt)
    : m_inner(inner), m_terminal(terminal), m_prompt(prompt) {}

void PageRangePrompt::append_log(std::string_view line) {
    m_inner.append_log(line);
}

void PageRangePrompt::show_message(std::string_view title, std::string_view text) {
    m_inner.show_message(title, text);
}

std::optional<PageRange> PageRangePrompt::ask_page_range(int page_count) {
    // A non-null terminal means the caller judged an answer possible; null means no one can
    // answer.
    if (m_terminal != nullptr)
        return ask_terminal(page_count);
    show_message(itemlist::kPageRangeCaption, itemlist::kPageRangeExplanation);
    return std::nullopt;
}

std::optional<PageRange> PageRangePrompt::ask_terminal(int page_count) {
    m_prompt << itemlist::kPageRangeCaption << '\n' << itemlist::kPageRangeExplanation << '\n';
    while (true) {
        std::string first;
        std::string last;
        m_prompt << itemlist::kPageRangeFrom << ' ' << std::flush;
        // The end of input ends the question with nothing, like the case with no terminal.
        if (!std::getline(*m_terminal, first))
            return std::nullopt;
        m_prompt << itemlist::kPageRangeTo << ' ' << std::flush;
        if (!std::getline(*m_terminal, last))
            return std::nullopt;
        const PageRange range{itemlist::page_number_value(first),
                              itemlist::page_number_value(last)};
        const PageRangeVerdict verdict = check_page_range(range, page_count);
        if (verdict == PageRangeVerdict::Accepted)
            return range;
        // A rejected range shows the verdict's message, and both pages are asked again.
        m_prompt << itemlist::page_range_message(verdict) << '\n';
    }
}

}  // namespace tovrel::cli
