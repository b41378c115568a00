#pragma once

#include "core/web/request.h"
#include "core/web/web_context.h"

// The one request routine: it sends a Request with the context's cookie store, time limits,
// politeness and cancel token, waits for it on the calling thread and hands back what came. No
// compression is asked for and no cached copy is kept.

namespace tovrel::web {

/// Sends the request and waits for it; a failure, a cancel or an address that names nothing
/// gives a Reply that is not ok (with the request's timeout_text as its body when it timed out).
Reply fetch(const WebContext& ctx, const Request& request);

}  // namespace tovrel::web
