/*
 * Runs run_startup against a local marketsim server that serves a pool built from chosen keys,
 * with a TempHome for the settings file and a DialogScript that records dialogs. start collects
 * each status line and each percent through the two callbacks into a Recorded. The cases are a
 * good start, a key that brings an update notice carried in the report for later, a pool of one
 * entry, and no server at all; the last two end with ready false and a dialog.
 */
#include <QTest>
#include <filesystem>
#include <vector>

#include "gui/base/gui_app.h"
#include "gui/startup/startup_sequence.h"
#include "harness/window_on_sim.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

using tovrel::gui::GuiApp;
using tovrel::gui::StartupReport;
using tovrel::test::DialogScript;
using tovrel::test::text;

namespace {

// Status lines and percents in the order the start-up reported them.
struct Recorded {
    QStringList statuses;
    QList<int> percents;
};

StartupReport start(GuiApp& app, Recorded& seen) {
    // The callbacks capture seen by reference, so seen must outlive the call, which it does as the
    // caller's local.
    return tovrel::gui::run_startup(app, {[&seen](const QString& s) { seen.statuses << s; },
                                          [&seen](int p) { seen.percents << p; }});
}

// A pool whose entries are the given keys (with the simulator's secrets).
void serve_pool(tovrel::marketsim::Server& server, const std::vector<std::string>& keys) {
    static std::vector<std::string> kept;
    kept = keys;
    std::vector<tovrel::marketsim::Credential> entries;
    const auto test = tovrel::marketsim::test_credentials();
    // Key i takes the secret of test credential i modulo their count, so more keys than
    // credentials reuse them in turn.
    for (std::size_t i = 0; i < kept.size(); ++i)
        entries.push_back({kept[i], test[i % test.size()].app_secret});
    // The body is built once and captured by value, so every GET on kPoolPath gets the same
    // answer, over plain HTTP and on the exact path only.
    const std::string answer = tovrel::marketsim::pool_answer(server.pool_key(), entries);
    server.on_get(
        std::string(tovrel::marketsim::kPoolPath),
        [answer](const tovrel::marketsim::Request&, tovrel::marketsim::Response& res) {
            res.set_text(answer, "text/html; charset=utf-8");
        },
        tovrel::marketsim::PathMatch::Exact, tovrel::marketsim::Schemes::Http);
}

}  // namespace

// The start-up up to the main window: the splash's steps, the settings file, the pool's
// failure rule and the update notice.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void aGoodStart() {
        tovrel::marketsim::Server server;
        tovrel::test::TempHome home;
        QVERIFY(server.start());
        serve_pool(server, {"21035699", "21000288"});
        // Writes the server's endpoints into the temporary home, where the app started on that
        // home looks for them.
        QVERIFY(server.write_endpoints(home.path()));
        DialogScript script;
        GuiApp app(home.path());
        Recorded seen;
        const StartupReport report = start(app, seen);
        QVERIFY(report.ready);
        QCOMPARE(seen.statuses,
                 QStringList({text(u"正在连接服务器--"), text(u"正在加载软件功能模块--"),
                              text(u"正在加载预定信息--")}));
        // A full start reports these five percents in this order.
        QCOMPARE(seen.percents, QList<int>({25, 35, 50, 65, 85}));
        QVERIFY(std::filesystem::is_regular_file(home.path() / "options" / "options.ini"));
        // Both pool entries are kept.
        QCOMPARE(app.app.pool().size(), 2u);
        // The first key carries "356": no update notice.
        QVERIFY(report.messages.empty());
        QVERIFY(script.messages.empty());
        // The snapshot holds the settings file's values (the default package version 5).
        QVERIFY(app.options.settings().package_variant == tovrel::PackageVariant::Taobao5);
    }

    void anotherVersionBringsTheUpdateNotice() {
        tovrel::marketsim::Server server;
        tovrel::test::TempHome home;
        QVERIFY(server.start());
        serve_pool(server, {"21036099", "21000288"});
        QVERIFY(server.write_endpoints(home.path()));
        DialogScript script;
        GuiApp app(home.path());
        Recorded seen;
        const StartupReport report = start(app, seen);
        QVERIFY(report.ready);
        // Kept for after the main window shows.
        QCOMPARE(report.messages.size(), 1u);
        QCOMPARE(report.messages.front().title, text(u"提示"));
        QCOMPARE(report.messages.front().text, text(u"版本已升级，工具开始页右侧有下载链接！"));
        QVERIFY(script.messages.empty());
    }

    void aPoolOfOneEntryEndsTheProgram() {
        tovrel::marketsim::Server server;
        tovrel::test::TempHome home;
        QVERIFY(server.start());
        serve_pool(server, {"21035699"});
        QVERIFY(server.write_endpoints(home.path()));
        DialogScript script;
        GuiApp app(home.path());
        Recorded seen;
        const StartupReport report = start(app, seen);
        // A pool of one entry stops the start at 65 percent with a failure status and the same
        // text in a dialog.
        QVERIFY(!report.ready);
        QCOMPARE(seen.statuses.back(), text(u"预定信息 加载失败，请重新启动--"));
        QCOMPARE(seen.percents.back(), 65);
        QVERIFY(script.saw(text(u"提示"), text(u"预定信息 加载失败，请重新启动--")));
    }

    void noServiceEndsTheProgram() {
        // No server is started and no endpoints are written, so the start-up has nothing to reach.
        tovrel::test::TempHome home;
        DialogScript script;
        GuiApp app(home.path());
        Recorded seen;
        QVERIFY(!start(app, seen).ready);
        QVERIFY(script.saw(text(u"提示"), text(u"预定信息 加载失败，请重新启动--")));
        // The first start still creates the settings file.
        QVERIFY(std::filesystem::is_regular_file(home.path() / "options" / "options.ini"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot in turn.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
