#pragma once

#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"

class QWidget;

namespace tovrel::gui {

/// True when this build has the login browser.
bool has_login_browser();

/// Opens the login browser modally over parent; its cookies go into cookies. A build without
/// a browser says so in a message box instead.
void open_login_window(web::CookieStore& cookies, const web::Endpoints& endpoints, QWidget* parent);

}  // namespace tovrel::gui
