/*
 * Wraps the core session in a command-line Ui and, when start-up fails, turns the context's pool
 * failure into one warning naming the service, its address and where the endpoints come from. A
 * successful start prints nothing extra.
 */
#include "cli/cli_session.h"

#include <string>
#include <system_error>
#include <utility>

#include "core/web/credential_pool.h"

namespace tovrel::cli {
namespace {

// Where the endpoints come from, for a start-up that failed.
std::string endpoints_origin(const app::AppContext& app) {
    const auto file = app.paths().endpoints_file();
    if (app.endpoints_file_exists()) {
        return "the endpoints come from " + file.string();
    }
    // Without the file, the address in the failure text comes from the built-in endpoints.
    return file.string() + " does not exist, so only the built-in endpoints are known";
}

// Which service the start-up could not use, and why.
std::string startup_failure_text(const app::AppContext& app) {
    const std::string address = web::credential_pool_address(app.endpoints());
    std::string text = "start-up failed: ";
    switch (app.failure()) {
        case web::PoolFailure::NotConfigured:
            text += "MakerService, the maker's service that serves the credential pool, is not set";
            break;
        case web::PoolFailure::Unusable:
            text += "the maker's service (MakerService) at " + address +
                    " sent no usable credential pool (is PoolKey right?)";
            break;
        case web::PoolFailure::NoReply:
        // A missing reply and no recorded failure share the could-not-reach text.
        case web::PoolFailure::None:
            text += "could not reach the maker's service (MakerService) at " + address +
                    " for the credential pool";
            break;
    }
    return text + "; " + endpoints_origin(app);
}

}  // namespace

// Members are built in declaration order, m_ui before m_session, so the session is handed a Ui
// that already exists.
CliSession::CliSession(std::filesystem::path home, const CliEnvironment& env)
    : m_ui(env.out, env.err), m_session(std::move(home), m_ui) {}

bool CliSession::start(const app::SettingsOverrides& overrides) {
    if (m_session.start(overrides))
        return true;
    // The warning goes out after the session's own failure handling has run.
    m_ui.warn(startup_failure_text(m_session.context()));
    return false;
}

}  // namespace tovrel::cli
