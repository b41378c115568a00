#pragma once

#include <chrono>

#include "core/web/cancel_token.h"
#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"
#include "core/web/politeness.h"

namespace tovrel::web {

/// No deadline: the work may take as long as it takes.
inline constexpr std::chrono::steady_clock::time_point kNoDeadline =
    std::chrono::steady_clock::time_point::max();

/// What every request works with: the shared cookie store, the configured endpoints (for the
/// extra trusted authorities and the time limits) and the cancel token of the run or analysis
/// the request belongs to. Cheap to copy; it refers to objects that outlive the request.
struct WebContext {
    CookieStore& cookies;
    const Endpoints& endpoints;
    CancelToken* cancel = nullptr;
    /// When the work these requests serve must be over: a request still going then ends as
    /// timed out, and a later one ends so at once.
    std::chrono::steady_clock::time_point deadline = kNoDeadline;
    /// The program's spacing between requests to a host and its proxy; null: neither.
    Politeness* politeness = nullptr;
};

}  // namespace tovrel::web
