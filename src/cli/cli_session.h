#pragma once

#include <filesystem>

#include "cli/cli_app.h"
#include "cli/cli_ui.h"
#include "core/shell/app_context.h"

namespace tovrel::cli {

/// What every command that reaches the network starts with: the core's start-up context over
/// the command line's Ui, started exactly as the desktop program starts.
class CliSession {
public:
    CliSession(std::filesystem::path home, const CliEnvironment& env);
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    /// Runs the start-up; false when the credential pool could not be loaded (the failure
    /// message has been shown, and which service failed and where the endpoints come from).
    bool start();

    CliUi& ui() { return m_ui; }
    shell::AppContext& app() { return m_app; }

private:
    CliUi m_ui;
    shell::AppContext m_app;
};

}  // namespace tovrel::cli
