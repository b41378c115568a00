#include "cli/cli_session.h"

#include <utility>

#include "core/shell/startup.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kEndpointsMessageTitle = "信息：";
constexpr std::string_view kOptionsFolder = "options";
constexpr std::string_view kCookieFile = "cookies.txt";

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
        return false;
    }
    m_pool = std::move(result.pool);
    return true;
}

}  // namespace tovrel::cli
