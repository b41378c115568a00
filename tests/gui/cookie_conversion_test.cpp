#include <QDateTime>
#include <QTest>

#include "gui/login/cookie_conversion.h"

using tovrel::gui::browser_cookie;
using tovrel::gui::core_cookie;
namespace web = tovrel::web;

// The two forms of a cookie: the login browser's and the program's store's.
class CookieConversionTest : public QObject {
    Q_OBJECT
private slots:
    // A leading dot is the browser's mark of a domain cookie; without it the cookie belongs to
    // its host alone.
    void browserCookiesBecomeStoredCookies() {
        QNetworkCookie domain("tracknick", "sim_buyer");
        domain.setDomain(".Shop.Localhost");
        domain.setPath("/");
        domain.setExpirationDate(QDateTime::fromSecsSinceEpoch(1900000000));
        domain.setSecure(true);
        domain.setHttpOnly(true);
        const auto stored = core_cookie(domain);
        QVERIFY(stored);
        QCOMPARE(stored->name, std::string("tracknick"));
        QCOMPARE(stored->value, std::string("sim_buyer"));
        QCOMPARE(stored->domain, std::string("shop.localhost"));
        QVERIFY(!stored->host_only);
        QCOMPARE(stored->path, std::string("/"));
        QCOMPARE(stored->expires, std::optional<std::int64_t>(1900000000));
        QVERIFY(stored->secure);
        QVERIFY(stored->http_only);

        QNetworkCookie host("cna", "x1");
        host.setDomain("login.shop.localhost");
        host.setPath("/member");
        const auto session = core_cookie(host);
        QVERIFY(session);
        QVERIFY(session->host_only);
        QCOMPARE(session->domain, std::string("login.shop.localhost"));
        QCOMPARE(session->path, std::string("/member"));
        QVERIFY(!session->expires);
        QVERIFY(!session->secure);

        QVERIFY(!core_cookie(QNetworkCookie("", "nameless")));
    }

    // Handed to the browser, a host-only cookie names no domain and takes its host from the
    // address; a secure one is set over https, where the browser accepts it.
    void storedCookiesBecomeBrowserCookies() {
        web::Cookie domain;
        domain.name = "tracknick";
        domain.value = "sim_buyer";
        domain.domain = "shop.localhost";
        domain.host_only = false;
        domain.expires = 1900000000;
        const auto d = browser_cookie(domain);
        QCOMPARE(d.cookie.domain(), QString(".shop.localhost"));
        QCOMPARE(d.origin, QUrl("http://shop.localhost/"));
        QCOMPARE(d.cookie.expirationDate().toSecsSinceEpoch(), 1900000000);

        web::Cookie host;
        host.name = "sid";
        host.value = "1";
        host.domain = "127.0.0.1";
        host.path = "/shop";
        host.secure = true;
        const auto h = browser_cookie(host);
        QVERIFY(h.cookie.domain().isEmpty());
        QCOMPARE(h.origin, QUrl("https://127.0.0.1/shop"));
        QVERIFY(h.cookie.isSessionCookie());
        QVERIFY(h.cookie.isSecure());

        // And back again: the same cookie.
        const auto back = core_cookie(d.cookie);
        QVERIFY(back);
        QCOMPARE(back->domain, domain.domain);
        QCOMPARE(back->host_only, domain.host_only);
        QCOMPARE(back->expires, domain.expires);
    }
};

QTEST_MAIN(CookieConversionTest)
#include "cookie_conversion_test.moc"
