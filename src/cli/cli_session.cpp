#include "cli/cli_session.h"

#include <string>
#include <system_error>
#include <utility>

#include "core/shell/startup.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kEndpointsMessageTitle = "信息：";
constexpr std::string_view kOptionsFolder = "options";
constexpr std::string_view kCookieFile = "cookies.txt";

// Where the endpoints come from, for a start-up that failed.
std::string endpoints_origin(const std::filesystem::path& home) {
    const auto file = web::endpoints_file(home);
    std::error_code code;
    if (std::filesystem::exists(file, code)) {
        return "the endpoints come from " + file.string();
    }
    return file.string() + " does not exist, so only the built-in endpoints are known";
}

// Which service the start-up could not use, and why.
std::string startup_failure_text(shell::PoolFailure failure, const web::Endpoints& endpoints,
                                 const std::filesystem::path& home) {
    const std::string address = shell::credential_pool_address(endpoints);
    std::string text = "start-up failed: ";
    switch (failure) {
        case shell::PoolFailure::NotConfigured:
            text += "MakerService, the maker's service that serves the credential pool, is not set";
            break;
        case shell::PoolFailure::Unusable:
            text += "the maker's service (MakerService) at " + address +
                    " sent no usable credential pool (is PoolKey right?)";
            break;
        case shell::PoolFailure::NoReply:
        case shell::PoolFailure::None:
            text += "could not reach the maker's service (MakerService) at " + address +
                    " for the credential pool";
            break;
    }
    return text + "; " + endpoints_origin(home);
}

}  // namespace

CliSession::CliSession(std::filesystem::path home, const CliEnvironment& env)
    : m_home(std::move(home)),
      m_ui(env.out, env.err),
      m_cookies(m_home / kOptionsFolder / kCookieFile) {}

bool CliSession::start() {
    auto loaded = web::load_endpoints(m_home);
    m_endpoints = std::move(loaded.endpoints);
    if (!loaded.message.empty()) {
        m_ui.show_message(kEndpointsMessageTitle, loaded.message);
    }
    auto result = shell::RunStartup(m_home, context(), m_ui);
    if (result.outcome != shell::StartupOutcome::Ready) {
        m_ui.warn(startup_failure_text(result.pool_failure, m_endpoints, m_home));
        return false;
    }
    m_pool = std::move(result.pool);
    return true;
}

}  // namespace tovrel::cli
