/*
 * Decides whether the login browser exists in this build and can start in this process, then opens
 * it modally or explains in a message box why it cannot. The sandbox check runs before the window
 * is built, so the engine is never started as root with its sandbox on.
 */
#include "gui/login/login_entry.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "gui/dialogs/dialogs.h"
#ifdef TOVREL_HAVE_WEBENGINE
#include "gui/login/login_window.h"
#endif

namespace tovrel::gui {

// This is decided at compile time by TOVREL_HAVE_WEBENGINE.
bool has_login_browser() {
#ifdef TOVREL_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

bool login_browser_can_start() {
    if (!has_login_browser())
        return false;
    // Any non-root user, or a set QTWEBENGINE_DISABLE_SANDBOX, lets the browser start without
    // further checks.
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString no_sandbox = QStringLiteral("--no-sandbox");
    // The flags variable is split on single spaces. --no-sandbox counts in either the flags or the
    // program's own arguments.
    return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains(no_sandbox) ||
           QCoreApplication::arguments().contains(no_sandbox);
}

void open_login_window(web::CookieStore& cookies, const web::Endpoints& endpoints, QWidget* parent,
                       const std::string& address) {
#ifdef TOVREL_HAVE_WEBENGINE
    if (!login_browser_can_start()) {
        show_message_box(
            parent, QStringLiteral("信息："),
            QStringLiteral("以 root 身份运行时浏览器无法启动，请用普通用户运行本程序后再"
                           "登录。"));
        return;
    }
    // The window lives on this stack frame and is destroyed when this block ends, after
    // exec_dialog returns.
    LoginWindow window(cookies, endpoints, parent, address);
    exec_dialog(&window);
#else
    (void)cookies;
    (void)endpoints;
    (void)address;
    show_message_box(parent, QStringLiteral("信息："),
                     QStringLiteral("本程序没有内置浏览器，无法打开登录窗口。"));
#endif
}

}  // namespace tovrel::gui
