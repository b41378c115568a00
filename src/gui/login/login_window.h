#pragma once

#include <QDialog>
#include <string>

#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"

class QShowEvent;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace tovrel::gui {

class CookieBridge;

/// The login browser: the marketplace's login page in a browser whose cookies live in the
/// program's one cookie store, so that the shop page requests carry a login made here and the
/// next start of the program still has it. The browser keeps nothing on disk of its own.
/// Every opening hands it the stored cookies and loads the login page afresh; a page that does
/// not load shows the browser's own error, and the window can always be closed.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    /// cookies and endpoints must outlive the window and the save that its closing starts. A
    /// start address opens that page (where the marketplace asks a person to pass a check)
    /// instead of the login page.
    LoginWindow(web::CookieStore& cookies, const web::Endpoints& endpoints,
                QWidget* parent = nullptr, std::string start_address = {});
    ~LoginWindow() override;

signals:
    /// The cookie store was written to its file after the window closed (ok false: it could
    /// not be).
    void cookiesSaved(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load_login_page(int opening);
    void save_cookies();

    web::CookieStore& m_cookies;
    const web::Endpoints& m_endpoints;
    std::string m_start_address;  // the page every opening loads; "" for the login page
    QWebEngineProfile* m_profile = nullptr;
    CookieBridge* m_bridge = nullptr;
    QWebEnginePage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
    int m_opening = 0;         // counts the openings of this window
    int m_loaded_opening = 0;  // the last opening whose page load was asked for
};

}  // namespace tovrel::gui
