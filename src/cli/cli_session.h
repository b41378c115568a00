#pragma once

#include <filesystem>

#include "cli/cli_app.h"
#include "cli/cli_ui.h"
#include "core/app/session.h"

namespace tovrel::cli {

/// What every command that reaches the network starts with: the core's session over the command
/// line's Ui, started exactly as the desktop program starts.
class CliSession {
public:
    CliSession(std::filesystem::path home, const CliEnvironment& env);
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    /// Runs the start-up; false when the credential pool could not be loaded (the failure
    /// message has been shown, and which service failed and where the endpoints come from).
    /// The overrides hold from the first request on.
    bool start(const app::SettingsOverrides& overrides = {});

    CliUi& ui() { return m_ui; }
    app::Session& session() { return m_session; }
    app::AppContext& app() { return m_session.context(); }

private:
    CliUi m_ui;
    app::Session m_session;
};

}  // namespace tovrel::cli
