#pragma once

#include <filesystem>

#include "cli/cli_app.h"
#include "cli/cli_ui.h"
#include "core/shell/credential_pool.h"
#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"
#include "core/web/web_context.h"

namespace tovrel::cli {

/// What every command that reaches the network starts with, exactly as the desktop program
/// starts: the settings file, the endpoints, the cookie store and the credential pool.
class CliSession {
public:
    CliSession(std::filesystem::path home, const CliEnvironment& env);
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    /// Runs the start-up; false when the credential pool could not be loaded (the failure
    /// message has been shown, and which service failed and where the endpoints come from).
    bool start();

    const std::filesystem::path& home() const { return m_home; }
    CliUi& ui() { return m_ui; }
    web::CookieStore& cookies() { return m_cookies; }
    const web::Endpoints& endpoints() const { return m_endpoints; }
    const shell::CredentialPool& pool() const { return m_pool; }
    /// The context for requests outside a run.
    web::WebContext context() { return {m_cookies, m_endpoints, m_ui, nullptr}; }

private:
    std::filesystem::path m_home;
    CliUi m_ui;
    web::Endpoints m_endpoints;
    web::CookieStore m_cookies;
    shell::CredentialPool m_pool;
};

}  // namespace tovrel::cli
