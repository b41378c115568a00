/*
 * Dispatches one command line: leading dash arguments belong to the program (help or --home), the
 * first other argument names the command, and the rest go to that command together with the
 * resolved home folder. Help is written and the run ends before any command starts. The home comes
 * from --home, else a non-empty TOVREL_HOME value, else the default run directory derived from the
 * executable's folder.
 */
#include "cli/cli_app.h"

#include <algorithm>
#include <span>

#include "cli/command_table.h"
#include "core/platform/run_paths.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kHomeOption = "--home";

bool is_help_option(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

bool is_help(const std::string& arg) {
    return is_help_option(arg) || arg == "help";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const CliEnvironment& env) {
    std::optional<std::filesystem::path> home;
    std::size_t at = 0;
    // Options before the command's name belong to the program as a whole.
    while (at < args.size() && args[at].starts_with("-")) {
        const std::string& arg = args[at];
        if (is_help(arg)) {
            write_help(env.out);
            return kExitDone;
        }
        std::string value;
        // "--home DIR" uses two arguments and "--home=DIR" one; a bare "--home" at the end has no
        // folder.
        if (arg == kHomeOption && at + 1 < args.size()) {
            value = args[at + 1];
            at += 2;
        } else if (arg.starts_with(std::string(kHomeOption) + "=")) {
            value = arg.substr(kHomeOption.size() + 1);
            at += 1;
        } else if (arg == kHomeOption) {
            return usage_error(env.err, "missing folder after --home");
        } else {
            return usage_error(env.err, "unknown option " + arg);
        }
        // A second --home, or an empty folder such as "--home=", is refused.
        if (home || value.empty()) {
            return usage_error(env.err, "--home needs one folder");
        }
        home = value;
    }
    if (at == args.size()) {
        return usage_error(env.err, "no command given");
    }
    if (is_help(args[at])) {
        // "help COMMAND" shows that command's help.
        if (at + 1 < args.size()) {
            const Command* command = find_command(args[at + 1]);
            if (command == nullptr) {
                return usage_error(env.err, "unknown command " + args[at + 1]);
            }
            write_command_help(env.out, *command);
            return kExitDone;
        }
        write_help(env.out);
        return kExitDone;
    }
    const Command* command = find_command(args[at]);
    if (command == nullptr) {
        return usage_error(env.err, "unknown command " + args[at]);
    }
    // After a command's name only the options ask for help: "help" may be an argument.
    if (std::any_of(args.begin() + at + 1, args.end(), is_help_option)) {
        write_command_help(env.out, *command);
        return kExitDone;
    }
    if (!home) {
        home = env.home_variable && !env.home_variable->empty()
                   ? std::filesystem::path(*env.home_variable)
                   : platform::default_run_directory(env.executable_folder);
    }
    // The command sees only the arguments after its own name.
    const CommandContext context{*home, env, {args.begin() + at + 1, args.end()}};
    return command->run(context);
}

}  // namespace tovrel::cli
