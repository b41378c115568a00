/*
 * Keeps the browser's cookie store and the core's cookie store in step. Stored cookies are pushed
 * into the browser when give_stored_cookies() is called. Cookies the browser adds or removes are
 * converted and written to, or dropped from, the core store.
 */
#include "gui/cookie_bridge.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>

#include "gui/cookie_conversion.h"

namespace tovrel::gui {

CookieBridge::CookieBridge(QWebEngineCookieStore* browser, web::CookieStore& store, QObject* parent)
    : QObject(parent), m_browser(browser), m_store(store) {
    connect(m_browser, &QWebEngineCookieStore::cookieAdded, this, &CookieBridge::take_added);
    connect(m_browser, &QWebEngineCookieStore::cookieRemoved, this, &CookieBridge::take_removed);
}

void CookieBridge::give_stored_cookies() {
    for (const web::Cookie& cookie : m_store.snapshot()) {
        const BrowserCookie c = browser_cookie(cookie);
        m_browser->setCookie(c.cookie, c.origin);
    }
}

bool CookieBridge::take_added(const QNetworkCookie& cookie) {
    const auto converted = core_cookie(cookie);
    // A cookie that does not convert is skipped; the result is false then, or when put() refuses
    // it.
    return converted && m_store.put(*converted);
}

void CookieBridge::take_removed(const QNetworkCookie& cookie) {
    if (const auto converted = core_cookie(cookie))
        m_store.remove(converted->name, converted->domain, converted->path);
}

}  // namespace tovrel::gui
