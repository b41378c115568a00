#pragma once

#include <atomic>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel::cli {

/// The program's name, as usage lines and its own messages begin.
inline constexpr std::string_view kProgramName = "tovrel-cli";

/// Exit statuses of tovrel-cli.
enum ExitCode : int {
    kExitDone = 0,           ///< the command did its work
    kExitNotDone = 1,        ///< the command ran but its work was not done
    kExitUsage = 2,          ///< the command line was wrong
    kExitStartupFailed = 3,  ///< start-up failed (credential pool)
};

/// What a command line runs with; main() takes it from the process, tests make their own.
struct CliEnvironment {
    std::ostream& out;                         ///< activity-log lines, help, results
    std::ostream& err;                         ///< message boxes, usage errors, problems
    std::filesystem::path executable_folder;   ///< the home when neither --home nor the variable
    std::optional<std::string> home_variable;  ///< $TOVREL_HOME, when set
    const std::atomic<bool>* interrupted = nullptr;  ///< becomes true on Ctrl-C
    std::istream* in = nullptr;   ///< where the user answers a run's login pause; null: nowhere
    bool in_is_terminal = false;  ///< `in` is a terminal: a person is there to answer
};

/// Runs one command line (the arguments after the program name); returns the exit status.
int RunCli(const std::vector<std::string>& args, const CliEnvironment& env);

}  // namespace tovrel::cli
