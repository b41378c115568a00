/*
 * Strips the leading date-and-time stamp from log lines so tests can compare log text without
 * depending on the clock.
 */
#include "support/log_lines.h"

#include <regex>

namespace tovrel::test {

std::string without_time_stamp(std::string_view line) {
    // Year, month and day are required; hour, minute and second may each be present only after the
    // one before it. The ^ anchor leaves a stamp later in the line untouched.
    static const std::regex kStamp(
        R"(^\d{4}年\d{1,2}月\d{1,2}日(\d{1,2}时(\d{1,2}分(\d{1,2}秒)?)?)?)");
    const std::string text(line);
    std::smatch match;
    if (std::regex_search(text, match, kStamp))
        return text.substr(static_cast<std::size_t>(match.length(0)));
    return text;
}

std::vector<std::string> log_texts(const FakeUi& ui) {
    std::vector<std::string> out;
    for (const std::string& line : ui.log())
        out.push_back(without_time_stamp(line));
    return out;
}

}  // namespace tovrel::test
