#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace tovrel::test {

/// What one in-process run of the command line gave.
struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

/// Runs the command line in this process with `home` as the folder of the program, no
/// $TOVREL_HOME and no terminal, and keeps what it printed.
inline CliRun run_cli(const std::vector<std::string>& args, const std::filesystem::path& home) {
    std::ostringstream out;
    std::ostringstream err;
    const cli::CliEnvironment env{out, err, home / "bin", std::nullopt, nullptr};
    CliRun result;
    result.code = cli::RunCli(args, env);
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace tovrel::test
