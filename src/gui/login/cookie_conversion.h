#pragma once

#include <QNetworkCookie>
#include <QUrl>
#include <optional>

#include "core/web/cookie_store.h"

// The login browser's cookies and the program's cookie store describe the same thing in two
// forms. A browser writes a domain cookie's domain with a leading dot and a host-only cookie's
// without; handing a cookie to the browser, a host-only cookie names no domain at all and
// takes its host from the address it is set for.

namespace tovrel::gui {

/// The store's form of a cookie the browser reports; nothing when it has no name.
std::optional<web::Cookie> core_cookie(const QNetworkCookie& cookie);

/// A cookie in the form the browser takes, with the address to set it for.
struct BrowserCookie {
    QNetworkCookie cookie;
    QUrl origin;  ///< "https://" for a secure cookie, else "http://"; the domain; the path
};

/// The browser's form of a stored cookie.
BrowserCookie browser_cookie(const web::Cookie& cookie);

}  // namespace tovrel::gui
