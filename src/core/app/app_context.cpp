/*
 * Builds the state that lives from start-up onward. start() loads the endpoints, applies the
 * settings file's politeness values with the overrides, runs the shared start-up steps and keeps
 * the credential pool only when start-up is Ready.
 */
#include "core/app/app_context.h"

#include <system_error>
#include <utility>

#include "core/settings/import_and_network_settings.h"
#include "core/settings/settings.h"

namespace tovrel::app {
namespace {

constexpr std::string_view kEndpointsMessageTitle = "信息：";

}  // namespace

AppContext::AppContext(std::filesystem::path home, Ui& ui)
    : m_paths(std::move(home)), m_ui(ui), m_cookies(m_paths.cookies_file()) {}

bool AppContext::start(const SettingsOverrides& overrides) {
    // A malformed endpoints file only produces a message; the endpoints that load_endpoints
    // returned are still used.
    web::EndpointsLoad loaded = web::load_endpoints(m_paths.home());
    m_endpoints = std::move(loaded.endpoints);
    if (!loaded.message.empty()) {
        m_ui.show_message(kEndpointsMessageTitle, loaded.message);
    }
    // The spacing and the proxy count from the first request on, the credential pool's too.
    OptionControls controls;
    Settings values;
    // The controls and values are local and are used only to set the politeness before run_startup
    // sends its first request through web().
    settings::load_settings(m_paths.settings_file(), controls, values);
    overrides.apply(values);
    settings::apply_politeness(values, m_politeness);
    StartupResult result = run_startup(m_paths.home(), web(), m_ui);
    // The failure is recorded before the outcome is checked, so failure() can explain a false
    // return; a Ready start-up resets it to None.
    m_failure = result.pool_failure;
    if (result.outcome != StartupOutcome::Ready) {
        return false;
    }
    m_pool = std::move(result.pool);
    m_failure = web::PoolFailure::None;
    return true;
}

bool AppContext::endpoints_file_exists() const {
    std::error_code code;
    // The error_code overload turns a file-system error into false instead of an exception.
    return std::filesystem::exists(m_paths.endpoints_file(), code);
}

}  // namespace tovrel::app
