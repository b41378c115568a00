#pragma once

#include "core/ui.h"
#include "core/web/cancel_token.h"
#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"

namespace tovrel::web {

/// What every request routine works with: the shared cookie store, the configured endpoints
/// (for the extra trusted authorities), the front end for log lines of the steps that fetch,
/// and the cancel token of the run or analysis the request belongs to. Cheap to copy; it
/// refers to objects that outlive the request.
struct WebContext {
    CookieStore& cookies;
    const Endpoints& endpoints;
    Ui& ui;
    CancelToken* cancel = nullptr;
};

}  // namespace tovrel::web
