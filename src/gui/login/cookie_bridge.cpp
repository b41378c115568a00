/*
 * Relays the browser's cookie add and remove reports into the program's store. It also pushes the
 * store's cookies into the browser and signals once each pushed key has come back as added.
 */
#include "gui/login/cookie_bridge.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>

#include "gui/login/cookie_conversion.h"

namespace tovrel::gui {

CookieBridge::CookieBridge(QWebEngineCookieStore* browser, web::CookieStore& store, QObject* parent)
    : QObject(parent), m_browser(browser), m_store(store) {
    connect(m_browser, &QWebEngineCookieStore::cookieAdded, this, &CookieBridge::take_added);
    connect(m_browser, &QWebEngineCookieStore::cookieRemoved, this, &CookieBridge::take_removed);
}

void CookieBridge::give_stored_cookies() {
    const std::vector<web::Cookie> cookies = m_store.snapshot();
    // Keys still awaited from an earlier call are dropped, so the signal refers only to this call.
    m_awaited.clear();
    for (const web::Cookie& cookie : cookies)
        m_awaited.emplace_back(cookie.name, cookie.domain, cookie.path);
    // No add report will arrive for an empty store, so the signal fires at once.
    if (m_awaited.empty()) {
        emit storedCookiesTaken();
        return;
    }
    for (const web::Cookie& cookie : cookies) {
        const BrowserCookie c = browser_cookie(cookie);
        m_browser->setCookie(c.cookie, c.origin);
    }
}

bool CookieBridge::take_added(const QNetworkCookie& cookie) {
    const auto converted = core_cookie(cookie);
    if (!converted)
        return false;
    // Every converted cookie is stored, whether or not it was awaited.
    const bool stored = m_store.put(*converted);
    const Key key(converted->name, converted->domain, converted->path);
    // std::erase removes every equal key, so duplicate keys count once. The signal fires only when
    // this report emptied the list, not for unrelated cookies.
    if (std::erase(m_awaited, key) != 0 && m_awaited.empty())
        emit storedCookiesTaken();
    return stored;
}

void CookieBridge::take_removed(const QNetworkCookie& cookie) {
    // A cookie without a name has no converted form and is ignored.
    if (const auto converted = core_cookie(cookie))
        m_store.remove(converted->name, converted->domain, converted->path);
}

}  // namespace tovrel::gui
