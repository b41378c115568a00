/*
 * Parses one command's arguments in a single left-to-right pass: arguments not starting with "--"
 * become positional in order, flags are stored with an empty value, and known options take their
 * value after "=" or from the next argument. The options map uses a transparent comparator, so
 * option() and has() look names up by string_view.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace tovrel::cli {

std::optional<std::string> ParsedArguments::option(std::string_view name) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<ParsedArguments> parse_arguments(std::span<const std::string> args,
                                               std::span<const std::string_view> known,
                                               std::string* error,
                                               std::span<const std::string_view> flags) {
    ParsedArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            parsed.positional.push_back(arg);
            continue;
        }
        // The name is everything before the first '=', or the whole argument when there is none.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Flags are checked before known options, so a name in both lists acts as a flag.
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            if (equals != std::string::npos) {
                *error = "option " + name + " takes no value";
                return std::nullopt;
            }
            if (!parsed.options.emplace(name, std::string()).second) {
                *error = "option " + name + " given twice";
                return std::nullopt;
            }
            continue;
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            *error = "unknown option " + name;
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even when it starts with "--": "--mode
            // --pages" gives mode the value "--pages".
            value = args[++i];
        } else {
            *error = "missing value after " + name;
            return std::nullopt;
        }
        // emplace leaves the first value in place and reports the repeat, which fails the parse.
        if (!parsed.options.emplace(name, std::move(value)).second) {
            *error = "option " + name + " given twice";
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace tovrel::cli
