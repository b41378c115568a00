#pragma once

#include <filesystem>

#include "core/app/startup.h"
#include "core/platform/run_paths.h"
#include "core/ui.h"
#include "core/web/cookie_store.h"
#include "core/web/credential_pool.h"
#include "core/web/endpoints.h"
#include "core/web/web_context.h"

namespace tovrel::app {

/// What the program works with from start-up on, the same for every front end: the run
/// directory's paths, the endpoints, the one cookie store and the credential pool. A front end
/// makes one, calls start() and keeps it for the life of the program.
class AppContext {
public:
    /// ui receives the start-up's messages and every later report; it must outlive this.
    AppContext(std::filesystem::path home, Ui& ui);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    /// The start-up, in order: the endpoints (a malformed file is shown and the defaults
    /// used), then the steps every front end shares (settings file, credential pool, processor,
    /// update notice). False when the credential pool did not load: the failure message has
    /// been shown and the program ends; failure() tells why. The overrides count from the
    /// first request on, over the settings file's spacing and proxy.
    bool start(const SettingsOverrides& overrides = {});
    /// Why the last start() failed; None after a good one.
    web::PoolFailure failure() const { return m_failure; }
    /// True when the endpoints came from a file (not only the built-in defaults).
    bool endpoints_file_exists() const;

    const platform::RunPaths& paths() const { return m_paths; }
    Ui& ui() { return m_ui; }
    web::CookieStore& cookies() { return m_cookies; }
    const web::Endpoints& endpoints() const { return m_endpoints; }
    const web::CredentialPool& pool() const { return m_pool; }
    /// The context for requests, cancelled by the given token (none: not cancellable).
    web::WebContext web(web::CancelToken* cancel = nullptr) {
        return {m_cookies, m_endpoints, cancel, web::kNoDeadline, &m_politeness};
    }
    /// The spacing between requests to a host and the proxy of every request.
    web::Politeness& politeness() { return m_politeness; }

private:
    platform::RunPaths m_paths;
    Ui& m_ui;
    web::Endpoints m_endpoints;
    web::CookieStore m_cookies;
    web::CredentialPool m_pool;
    web::Politeness m_politeness;
    web::PoolFailure m_failure = web::PoolFailure::None;
};

}  // namespace tovrel::app
