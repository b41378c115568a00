#pragma once

#include <string>

#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"

class QWidget;

namespace tovrel::gui {

/// True when this build has the login browser.
bool has_login_browser();

/// True when the browser can start in this process. Its engine ends the whole process when it
/// starts as root with its sandbox on, so as root it starts only where the environment has
/// switched the sandbox off (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among the flags).
bool login_browser_can_start();

/// Opens the login browser modally over parent, at address when one is given (a check the
/// marketplace asks a person to pass), else at the login page; its cookies go into cookies. A
/// build without a browser, or a browser that cannot start here, is explained in a message box
/// instead.
void open_login_window(web::CookieStore& cookies, const web::Endpoints& endpoints, QWidget* parent,
                       const std::string& address = {});

}  // namespace tovrel::gui
