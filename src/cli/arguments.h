#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel::cli {

/// The options of one command: "--name value" or "--name=value", and flags "--name" without
/// a value, each at most once, plus the arguments that are not options, in order.
struct ParsedArguments {
    std::map<std::string, std::string, std::less<>> options;
    std::vector<std::string> positional;

    /// The value of an option, when given.
    std::optional<std::string> option(std::string_view name) const;
    /// Whether an option or a flag was given.
    bool has(std::string_view name) const { return options.contains(name); }
};

/// Parses args against the option names a command knows (each takes a value) and its flags
/// (none takes a value; a given flag reads as ""). Nothing, with the problem in *error, for an
/// unknown option, a missing value, a value after a flag or a repeated option.
std::optional<ParsedArguments> parse_arguments(std::span<const std::string> args,
                                               std::span<const std::string_view> known,
                                               std::string* error,
                                               std::span<const std::string_view> flags = {});

}  // namespace tovrel::cli
