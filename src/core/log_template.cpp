/*
 * Fills each template by walking it one character at a time: where placeholder_at finds "{n}" with
 * an argument n, the argument's text goes in and three characters are skipped, and every other
 * character is copied as it is. placeholders_match checks a table row's template against its
 * argument count.
 */
#include "core/log_template.h"

#include <array>

namespace tovrel {
namespace {

// The argument number of a placeholder "{1}" to "{9}" that starts at `at`, or 0.
int placeholder_at(std::string_view pattern, std::size_t at) {
    // A brace too near the end is no placeholder: "{1" at the end gives 0.
    if (at + 2 >= pattern.size() || pattern[at] != '{' || pattern[at + 2] != '}') {
        return 0;
    }
    const char digit = pattern[at + 1];
    return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

constexpr std::size_t kPlaceholderLength = 3;
constexpr int kMostArguments = 9;

}  // namespace

std::string fill_template(std::string_view pattern, std::span<const LogArg> args) {
    std::string line;
    line.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const int number = placeholder_at(pattern, at);
        const auto index = static_cast<std::size_t>(number - 1);
        // A placeholder beyond the arguments is copied a character at a time, so "{3}" with two
        // arguments stays "{3}".
        if (number == 0 || index >= args.size()) {
            line += pattern[at];
            ++at;
            continue;
        }
        line += args[index].text();
        at += kPlaceholderLength;
    }
    return line;
}

bool placeholders_match(std::string_view pattern, int takes) {
    if (takes < 0 || takes > kMostArguments) {
        return false;
    }
    std::array<bool, kMostArguments + 1> seen{};
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const int number = placeholder_at(pattern, at);
        if (number > takes) {
            return false;
        }
        // Ordinary characters give 0 and mark seen[0], which the check below never reads.
        seen[static_cast<std::size_t>(number)] = true;
    }
    for (int number = 1; number <= takes; ++number) {
        if (!seen[static_cast<std::size_t>(number)]) {
            return false;
        }
    }
    return true;
}

}  // namespace tovrel
