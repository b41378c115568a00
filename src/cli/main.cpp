/*
 * Entry point of tovrel-cli. It installs a SIGINT handler that only sets an atomic flag, then
 * finds the executable's folder and reads TOVREL_HOME. It hands those, the standard streams, the
 * flag and whether standard input is a terminal to RunCli, together with the arguments after the
 * program name.
 */
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "cli/cli_app.h"

namespace {

std::atomic<bool> g_interrupted{false};

// Only stores to a lock-free atomic, which is what a signal handler may do; the run's wait loop
// polls the flag.
extern "C" void on_interrupt(int) {
    g_interrupted.store(true);
}

std::filesystem::path executable_folder(const char* argv0) {
    std::error_code error;
    // On Linux this link gives the executable's real path, whatever the working directory or
    // argv[0] say.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // The fallback resolves argv[0] against the current directory, which fits only when the
        // program was started by a path.
        self = std::filesystem::absolute(argv0, error);
    }
    return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    // The first Ctrl-C stops the run and writes what is finished; a second one ends at once.
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    // SA_RESETHAND restores the default action after the first delivery, so a second Ctrl-C ends
    // the process at once.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    std::optional<std::string> home_variable;
    if (const char* value = std::getenv("TOVREL_HOME")) {
        home_variable = value;
    }
    const tovrel::cli::CliEnvironment env{
        std::cout,      std::cerr, executable_folder(argv[0]), home_variable,
        &g_interrupted, &std::cin, isatty(STDIN_FILENO) == 1};
    return tovrel::cli::RunCli({argv + 1, argv + argc}, env);
}
