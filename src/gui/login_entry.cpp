/*
 * Opens the login browser modally when the build has it, or shows a message box saying it is
 * absent.
 */
#include "gui/login_entry.h"

#include <QString>

#include "gui/dialogs.h"
#ifdef TOVREL_HAVE_WEBENGINE
#include "gui/login_window.h"
#endif

namespace tovrel::gui {

bool has_login_browser() {
#ifdef TOVREL_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

void open_login_window(web::CookieStore& cookies, const web::Endpoints& endpoints,
                       QWidget* parent) {
#ifdef TOVREL_HAVE_WEBENGINE
    // The dialog is stack-owned and ends with this block.
    LoginWindow window(cookies, endpoints, parent);
    exec_dialog(&window);
#else
    (void)cookies;
    (void)endpoints;
    show_message_box(parent, QStringLiteral("信息："),
                     QStringLiteral("本程序没有内置浏览器，无法打开登录窗口。"));
#endif
}

}  // namespace tovrel::gui
