/*
 * Converts cookies between the browser's QNetworkCookie and the store's web::Cookie. A leading dot
 * on the domain marks a domain cookie.
 */
#include "gui/login/cookie_conversion.h"

#include <QDateTime>
#include <QString>

namespace tovrel::gui {

std::optional<web::Cookie> core_cookie(const QNetworkCookie& cookie) {
    if (cookie.name().isEmpty())
        return std::nullopt;
    web::Cookie out;
    out.name = cookie.name().toStdString();
    out.value = cookie.value().toStdString();
    const QString domain = cookie.domain();
    // ".example.com" gives host_only false and domain "example.com"; "Shop.example.com" gives
    // host_only true and domain "shop.example.com".
    out.host_only = !domain.startsWith(QLatin1Char('.'));
    out.domain = (out.host_only ? domain : domain.mid(1)).toLower().toStdString();
    // A cookie without a path is stored with path "/".
    out.path = cookie.path().isEmpty() ? std::string("/") : cookie.path().toStdString();
    // An invalid expiration date means a session cookie, so expires stays empty.
    if (cookie.expirationDate().isValid())
        out.expires = cookie.expirationDate().toSecsSinceEpoch();
    out.secure = cookie.isSecure();
    out.http_only = cookie.isHttpOnly();
    return out;
}

BrowserCookie browser_cookie(const web::Cookie& cookie) {
    BrowserCookie out;
    QNetworkCookie& c = out.cookie;
    c.setName(QByteArray::fromStdString(cookie.name));
    c.setValue(QByteArray::fromStdString(cookie.value));
    const QString domain = QString::fromStdString(cookie.domain);
    // A host-only cookie gets no domain, so the browser takes its host from origin.
    if (!cookie.host_only)
        c.setDomain(QLatin1Char('.') + domain);
    c.setPath(QString::fromStdString(cookie.path));
    if (cookie.expires)
        c.setExpirationDate(QDateTime::fromSecsSinceEpoch(*cookie.expires));
    c.setSecure(cookie.secure);
    c.setHttpOnly(cookie.http_only);
    // A secure cookie is set for an https address so that the browser takes it.
    out.origin.setScheme(cookie.secure ? QStringLiteral("https") : QStringLiteral("http"));
    out.origin.setHost(domain);
    out.origin.setPath(QString::fromStdString(cookie.path));
    return out;
}

}  // namespace tovrel::gui
