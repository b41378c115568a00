#pragma once

#include <string>
#include <string_view>

#include "core/web/request.h"

// The four kinds of request the program sends, as Request values to adjust and hand to
// fetch(). Their differences (agent, default header lines, cookie handling, time-outs) are what
// the services they talk to have always seen, so each kind keeps its own.

namespace tovrel::web {

/// The body a timed request hands out when its time-out passes.
inline constexpr std::string_view TimeoutNotice =
    "超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长一些"
    "。";

/// An http request, 90 s in all: browser header lines unless given, a cookie text or else the
/// store; the host read after the first "http://".
Request HttpFetchRequest(std::string_view url);

/// An http or https request, 60 s in all, that hands out TimeoutNotice when the time passes;
/// header lines filled in by name, the store's cookies (not read for http with a cookie text).
Request HttpFetchTimedRequest(std::string_view url);

/// A request with the scriptable request object's fixed header block (the Referer is the
/// address unless one is given), only the given cookie text, 15 s for each step.
Request HttpFetchComRequest(std::string_view url, std::string_view referer = "");

/// A shop, category or item page: "http://" in front unless the address starts with "http",
/// the shop header block (replace headers for another), the cookies of the registrable
/// domain merged and stored back, 15 s for each step.
Request ShopPageFetchRequest(std::string_view address);

}  // namespace tovrel::web
