#include <unistd.h>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "core/platform/run_paths.h"
#include "core/web/cookie_helpers.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "gui/base/gui_ui.h"
#include "gui/dialogs/dialogs.h"
#include "gui/login/login_entry.h"
#include "gui/login/login_window.h"
#include "harness/window_on_sim.h"
#include "marketsim/endpoints_file.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/test_ca.h"
#include "support/shop_sim.h"

using tovrel::gui::LoginWindow;
namespace web = tovrel::web;
namespace marketsim = tovrel::marketsim;

namespace {

// Page loads under a software-drawn browser take a second or two; the bound is generous.
constexpr int kWaitMs = 30000;

QWebEngineView* browser_of(LoginWindow& window) {
    auto* view = window.findChild<QWebEngineView*>(QStringLiteral("互联网浏览器1"));
    if (view == nullptr)
        qFatal("no browser in the login window");
    return view;
}

// Shows the window and waits for its page; the load's outcome.
bool open_and_wait(LoginWindow& window) {
    QSignalSpy loaded(browser_of(window), &QWebEngineView::loadFinished);
    window.show();
    if (!QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWaitMs))
        return false;
    return loaded.first().first().toBool();
}

QString login_cookie(const web::CookieStore& store) {
    return QString::fromStdString(
        web::StoredCookies(store, "shop.localhost", marketsim::kLoginCookieName));
}

void restore_environment(const char* name, const QByteArray& value) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// The Cookie header of the last recorded request whose path is path.
QString last_cookie_sent_to(const tovrel::test::ShopSim& shop, std::string_view path) {
    const auto requests = shop.sim.server.requests();
    for (auto r = requests.rbegin(); r != requests.rend(); ++r) {
        if (r->path.ends_with(path))
            return QString::fromStdString(r->cookie);
    }
    return QStringLiteral("<no request>");
}

}  // namespace

// The login browser against the simulated marketplace, whose login page sets its cookie for
// the shops' domain and whose https listener has its own authority, named in endpoints.ini.
class LoginWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Started as root with its sandbox on, the browser's engine would end the whole program;
    // the environment, never the program, switches the sandbox off.
    void theBrowserStartsWhereItCan() {
        QVERIFY(tovrel::gui::login_browser_can_start());  // the test environment allows it
        const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        const bool can_start = tovrel::gui::login_browser_can_start();
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        const bool with_flag = tovrel::gui::login_browser_can_start();
        restore_environment("QTWEBENGINE_DISABLE_SANDBOX", disable);
        restore_environment("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        QCOMPARE(can_start, ::geteuid() != 0);
        QVERIFY(with_flag);
    }

    void theWindowAsSeen() {
        web::CookieStore store;
        web::Endpoints endpoints;
        endpoints.LoginPageUrl = "about:blank";
        LoginWindow window(store, endpoints);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("浏览器（在店铺采集不能列出宝贝的情况下，登陆一下淘宝即可列出）"));
        QCOMPARE(window.size(), QSize(596, 471));
        QCOMPARE(window.pos(), QPoint(50, 50));
        QCOMPARE(browser_of(window)->geometry(), QRect(0, 0, 596, 384));
        auto* advice = window.findChild<QLabel*>(QStringLiteral("透明标签1"));
        QVERIFY(advice != nullptr);
        QCOMPARE(advice->text(), QStringLiteral("1.请勿担心安全问题，本页面是淘宝官网网页！\n"
                                                "2.如果担心安全问题，建议使用小号或子账号登陆。\n"
                                                "3.登陆成功后，关闭该窗口即可！"));
        QCOMPARE(advice->pos(), QPoint(8, 396));
        QCOMPARE(browser_of(window)->accessibleDescription(), QStringLiteral("互联网浏览器1"));
    }

    // A login in the window reaches the next shop listing request and the next start; the
    // next opening hands the stored cookie back to the browser, which sends it to the page.
    void loginCookieReachesShopRequestsAndTheNextStart() {
        tovrel::test::ShopSim shop;
        QVERIFY(shop.started());
        const auto cookie_file = tovrel::platform::RunPaths(shop.sim.home.path()).cookies_file();
        {
            web::CookieStore store(cookie_file);
            LoginWindow window(store, shop.sim.endpoints);
            QVERIFY(open_and_wait(window));
            QCOMPARE(browser_of(window)->url().toString(),
                     QString::fromStdString(shop.sim.endpoints.LoginPageUrl));
            QTRY_COMPARE_WITH_TIMEOUT(login_cookie(store), QStringLiteral("sim_buyer"), kWaitMs);

            const std::string listing = shop.shop("p3") + shop.host("p3") + "/search.htm?pageNum=1";
            const std::string page = web::fetch(web::WebContext{store, shop.sim.endpoints},
                                                web::ShopPageFetchRequest(listing))
                                         .body;
            QVERIFY(!page.empty());
            QVERIFY(last_cookie_sent_to(shop, "/search.htm").contains("tracknick=sim_buyer"));

            QSignalSpy saved(&window, &LoginWindow::cookiesSaved);
            window.close();
            QTRY_VERIFY_WITH_TIMEOUT(!saved.isEmpty(), kWaitMs);
            QVERIFY(saved.first().first().toBool());
        }

        web::CookieStore next_start(cookie_file);
        QCOMPARE(login_cookie(next_start), QStringLiteral("sim_buyer"));
        shop.sim.server.clear_requests();
        LoginWindow again(next_start, shop.sim.endpoints);
        QVERIFY(open_and_wait(again));
        QVERIFY(last_cookie_sent_to(shop, marketsim::kLoginPath).contains("tracknick=sim_buyer"));
        QCOMPARE(login_cookie(next_start), QStringLiteral("sim_buyer"));
        QCOMPARE(next_start.snapshot().size(), std::size_t{1});
    }

    // A certificate that the configured authorities do not vouch for is refused: the browser
    // shows its error and no cookie arrives.
    void anotherAuthorityIsRefused() {
        tovrel::test::ShopSim shop;
        QVERIFY(shop.started());
        const auto stranger = marketsim::make_test_ca();
        QVERIFY(stranger.has_value());
        web::Endpoints endpoints = shop.sim.endpoints;
        endpoints.CaBundle = shop.sim.home.write("options/stranger.pem", stranger->ca_cert_pem);
        web::CookieStore store;
        LoginWindow window(store, endpoints);
        QVERIFY(!open_and_wait(window));
        QVERIFY(store.snapshot().empty());
        QVERIFY(shop.sim.server.requests().empty());  // refused before any request was sent
        window.close();
        QVERIFY(!window.isVisible());
    }

    // A run paused by the data gateway's deny object: 登录 opens the window at the check page
    // the answer names, the cookie that page sets reaches the one store, and the run asks the
    // item again and writes it.
    void aPausedRunOpensTheWindowAtTheCheckAddress() {
        qRegisterMetaType<tovrel::RunCounts>();
        tovrel::test::WindowOnSim sim;
        QVERIFY(sim.started());
        auto block = std::make_shared<marketsim::ModernBlockSwitch>();
        marketsim::add_gateway_routes(sim.server, block);
        block->block_next(marketsim::ModernBlock::DenyObject, -1);
        const marketsim::ModernSimItem* item = marketsim::find_modern_item("985000000004");
        QVERIFY(item != nullptr);
        sim.app->list.add({item->title, "268", "http://item.example/" + item->id, item->id});

        tovrel::test::DialogScript script;
        script.answers.push_back(0);  // 登录
        bool loaded = false;
        QString opened_at;
        script.exec = [&](QDialog* dialog) {
            auto* window = qobject_cast<LoginWindow*>(dialog);
            if (window == nullptr)
                return 0;
            loaded = open_and_wait(*window);
            opened_at = browser_of(*window)->url().toString();
            window->close();
            return 0;
        };
        auto& hooks = tovrel::gui::dialog_hooks();
        const auto saved = hooks.file;
        const auto folder = sim.home.path() / "out";
        std::filesystem::create_directories(folder);
        hooks.file = [&](const QString&, const QString&, bool) {
            return QString::fromStdString((folder / "today").string());
        };
        sim.click(tovrel::test::text(u"添加到列表2"));
        hooks.file = saved;

        QSignalSpy completions(&sim.app->ui, &tovrel::gui::GuiUi::completion);
        QVERIFY(sim.click(tovrel::test::text(u"开始")));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 1, kWaitMs);

        QCOMPARE(script.questions.size(), 1u);
        QVERIFY(script.questions.front().text.startsWith(
            tovrel::test::text(u"取宝贝页面时淘宝给的是防机器人页，不是宝贝页面，采集已暂停。")));
        QVERIFY(loaded);
        const QString check = QStringLiteral("https://login.shop.localhost:%1/markets/bx/deny_h5")
                                  .arg(sim.server.https_port());
        QCOMPARE(opened_at, check);
        QVERIFY(!web::StoredCookies(sim.app->app.cookies(), "shop.localhost", "x5sec").empty());
        const auto counts = completions.front().front().value<tovrel::RunCounts>();
        QCOMPARE(counts.total, 1);
        QCOMPARE(counts.successes, 1);
        QCOMPARE(counts.failures, 0);
    }

    // No answer at all: the browser's own error page, and the window still closes.
    void aPageThatNeverLoads() {
        tovrel::test::WebSim sim;
        QVERIFY(sim.started());
        web::Endpoints endpoints = sim.endpoints;
        endpoints.LoginPageUrl = "https://127.0.0.1:1/member/login.jhtml";
        web::CookieStore store;
        LoginWindow window(store, endpoints);
        QVERIFY(!open_and_wait(window));
        window.close();
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(LoginWindowTest)
#include "login_window_test.moc"
