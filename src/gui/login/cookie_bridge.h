#pragma once

#include <QObject>
#include <string>
#include <tuple>
#include <vector>

#include "core/web/cookie_store.h"

class QNetworkCookie;
class QWebEngineCookieStore;

namespace tovrel::gui {

/// Keeps the login browser's cookies in the program's one cookie store: every cookie the
/// browser adds or removes is added to or removed from the store by name, domain and path, so
/// a cookie the browser reports again replaces itself. The store's cookies are handed to the
/// browser on request. Lives on the application's thread, as the browser's store does.
class CookieBridge : public QObject {
    Q_OBJECT
public:
    /// Listens to the browser's store from now on; both stores must outlive the bridge.
    CookieBridge(QWebEngineCookieStore* browser, web::CookieStore& store,
                 QObject* parent = nullptr);

    /// Gives the browser every cookie the store holds. The browser takes them in the
    /// background; storedCookiesTaken() follows once it has reported each one as added, at
    /// once when there is none. A cookie the browser refuses is never reported.
    void give_stored_cookies();

    /// Takes a cookie the browser added; false when the store refused it.
    bool take_added(const QNetworkCookie& cookie);
    /// Forgets a cookie the browser removed.
    void take_removed(const QNetworkCookie& cookie);

signals:
    /// Every cookie of the last give_stored_cookies() is in the browser.
    void storedCookiesTaken();

private:
    using Key = std::tuple<std::string, std::string, std::string>;  // name, domain, path

    QWebEngineCookieStore* m_browser;
    web::CookieStore& m_store;
    std::vector<Key> m_awaited;  // given to the browser, not yet reported back
};

}  // namespace tovrel::gui
