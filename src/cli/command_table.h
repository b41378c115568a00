#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.h"

namespace tovrel::cli {

/// What a command gets: the run directory, the environment and its own arguments.
struct CommandContext {
    std::filesystem::path home;
    const CliEnvironment& env;
    std::vector<std::string> args;  ///< the arguments after the command's name
};

/// One command of tovrel-cli; the table drives both the dispatch and --help.
struct Command {
    std::string_view name;
    std::string_view synopsis;     ///< the arguments after the name, as --help shows them
    std::string_view description;  ///< what it does, lines indented by --help
    int (*run)(const CommandContext& context);
};

/// Every command, in the order --help lists them.
std::span<const Command> commands();

/// The command of that name, or null.
const Command* find_command(std::string_view name);

/// Writes the usage text of every command.
void write_help(std::ostream& out);

/// Writes the usage text of one command.
void write_command_help(std::ostream& out, const Command& command);

/// Writes a usage error ("tovrel-cli: " + problem) and the command's synopsis, when known.
int usage_error(std::ostream& err, std::string_view problem, const Command* command = nullptr);

}  // namespace tovrel::cli
