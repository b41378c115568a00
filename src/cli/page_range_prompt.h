#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/ui.h"

namespace tovrel::cli {

/// A page range written "FIRST-LAST" on the command line, each side read as the dialog reads
/// its boxes; nothing when the text has no "-" between two parts.
std::optional<PageRange> parse_page_range(std::string_view text);

/// The command line's Ui for address analysis: everything goes to the inner Ui, and the
/// page-range question (asked only when --pages chose no range) is asked on the terminal,
/// else refused with the dialog's explanation, shown as a message with the dialog's caption.
/// The terminal asks again until an answer passes or the input ends.
class PageRangePrompt : public Ui {
public:
    PageRangePrompt(Ui& inner, std::istream* terminal, std::ostream& prompt);

    void append_log(std::string_view line) override;
    void show_message(std::string_view title, std::string_view text) override;
    std::optional<PageRange> ask_page_range(int page_count) override;

private:
    std::optional<PageRange> ask_terminal(int page_count);

    Ui& m_inner;
    std::istream* m_terminal;
    std::ostream& m_prompt;
};

}  // namespace tovrel::cli
