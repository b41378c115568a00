#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/web/cancel_token.h"
#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"
#include "core/web/web_context.h"
#include "marketsim/server.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::test {

/// The marketplace simulator running on 127.0.0.1 with a run directory whose endpoints.ini
/// points at it, a fresh cookie store, a FakeUi and a cancel token, ready for the request
/// routines. Start it in a test's SetUp (or as a member) and check started().
class WebSim {
public:
    WebSim();
    ~WebSim();

    /// True when the simulator runs and the endpoints were loaded without a message.
    bool started() const { return m_started; }

    /// A context over this object's store, endpoints and (when with_cancel) token.
    web::WebContext context(bool with_cancel = false);

    /// "http://127.0.0.1:<port>" + path.
    std::string http(std::string_view path) const;
    /// "https://127.0.0.1:<port>" + path.
    std::string https(std::string_view path) const;

    marketsim::Server server;
    TempHome home;
    web::Endpoints endpoints;
    web::CookieStore cookies;
    FakeUi ui;
    web::CancelToken cancel;

private:
    bool m_started = false;
};

/// The value of the first "header <name>: " line of an /echo answer (name compared exactly);
/// nothing when there is none.
std::optional<std::string> echo_header(std::string_view echo, std::string_view name);

/// Every "header Name: value" line of an /echo answer, as "Name: value".
std::vector<std::string> echo_headers(std::string_view echo);

/// The first line of an /echo answer without its "method " prefix.
std::string echo_method(std::string_view echo);

}  // namespace tovrel::test
