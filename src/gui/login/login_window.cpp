#include "gui/login/login_window.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

#include "gui/base/background_job.h"
#include "gui/base/form_names.h"
#include "gui/login/certificate_answer.h"
#include "gui/login/cookie_bridge.h"

namespace tovrel::gui {
namespace {

constexpr QSize kWindowSize(596, 471);
constexpr QPoint kWindowPlace(50, 50);
constexpr QRect kBrowserPlace(0, 0, 596, 384);
constexpr QRect kLabelPlace(8, 396, 576, 37);
// How long the login page waits for the browser to take the stored cookies; it normally takes
// them within milliseconds, and a cookie it refuses would otherwise hold the page back.
constexpr int kCookieWaitMs = 2000;

const char* const kCaption = "浏览器（在店铺采集不能列出宝贝的情况下，登陆一下淘宝即可列出）";
const char* const kAdvice =
    "1.请勿担心安全问题，本页面是淘宝官网网页！\n"
    "2.如果担心安全问题，建议使用小号或子账号登陆。\n"
    "3.登陆成功后，关闭该窗口即可！";

}  // namespace

LoginWindow::LoginWindow(web::CookieStore& cookies, const web::Endpoints& endpoints,
                         QWidget* parent, std::string start_address)
    : QDialog(parent),
      m_cookies(cookies),
      m_endpoints(endpoints),
      m_start_address(std::move(start_address)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setFixedSize(kWindowSize);
    move(kWindowPlace);

    // A profile without a storage name is off the record: cookies, cache and history stay in
    // memory and go with the window, so the program's store is the only one that persists.
    m_profile = new QWebEngineProfile(this);
    m_bridge = new CookieBridge(m_profile->cookieStore(), m_cookies, this);
    m_page = new QWebEnginePage(m_profile, this);
    connect(m_page, &QWebEnginePage::certificateError, this,
            [bundle = m_endpoints.CaBundle](const QWebEngineCertificateError& error) {
                answer_certificate_error(error, bundle);
            });
    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setGeometry(kBrowserPlace);
    set_form_name(m_view, QStringLiteral("互联网浏览器1"));

    auto* advice = new QLabel(QString::fromUtf8(kAdvice), this);
    set_form_name(advice, QStringLiteral("透明标签1"));
    advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Three lines need a little more than the classic 37 pixels in most fonts; the label grows
    // downwards into the free margin rather than cut the last line.
    advice->setGeometry(kLabelPlace.adjusted(
        0, 0, 0, std::max(0, advice->sizeHint().height() - kLabelPlace.height())));

    connect(this, &QDialog::finished, this, &LoginWindow::save_cookies);
}

LoginWindow::~LoginWindow() {
    // The bridge goes first, so that nothing the browser does while it is torn down reaches
    // the store; a page must go before its profile.
    delete m_bridge;
    delete m_view;
    delete m_page;
    delete m_profile;
}

void LoginWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;  // shown again after a minimise, not opened
    // The page is asked for once the browser holds the stored cookies, so that its first
    // request already carries a login made before.
    const int opening = ++m_opening;
    connect(
        m_bridge, &CookieBridge::storedCookiesTaken, this,
        [this, opening] { load_login_page(opening); }, Qt::SingleShotConnection);
    QTimer::singleShot(kCookieWaitMs, this, [this, opening] { load_login_page(opening); });
    m_bridge->give_stored_cookies();
}

void LoginWindow::load_login_page(int opening) {
    if (opening != m_opening || opening == m_loaded_opening)
        return;
    m_loaded_opening = opening;
    const std::string& address =
        m_start_address.empty() ? m_endpoints.LoginPageUrl : m_start_address;
    m_view->setUrl(QUrl(QString::fromStdString(address)));
}

void LoginWindow::save_cookies() {
    web::CookieStore* cookies = &m_cookies;
    run_in_background(
        this, [cookies] { return cookies->flush(); }, [this](bool ok) { emit cookiesSaved(ok); });
}

}  // namespace tovrel::gui
