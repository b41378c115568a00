#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel::cli {

/// The options of one command: "--name value" or "--name=value", each at most once, plus the
/// arguments that are not options, in order.
struct ParsedArguments {
    std::map<std::string, std::string, std::less<>> options;
    std::vector<std::string> positional;

    /// The value of an option, when given.
    std::optional<std::string> option(std::string_view name) const;
};

/// Parses args against the option names a command knows (each takes a value). Nothing, with
/// the problem in *error, for an unknown option, a missing value or a repeated option.
std::optional<ParsedArguments> parse_arguments(std::span<const std::string> args,
                                               std::span<const std::string_view> known,
                                               std::string* error);

}  // namespace tovrel::cli
