/*
 * Drives the whole window against the simulated marketplace and checks how a run that meets a
 * login page is offered the login and then goes on, stops or stays paused. init puts up to kRows
 * served demo items in the list and arms the shared block switch, and each slot then clicks 开始.
 * Answers to the question box come from DialogScript or the dialog_hooks question hook, and the
 * save path comes from a file hook swapped for one click. Results come from a QSignalSpy on
 * GuiUi::completion, whose first argument carries the RunCounts.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <memory>

#include "core/generation/run/login_pause_log.h"
#include "gui/base/gui_ui.h"
#include "gui/dialogs/dialogs.h"
#include "gui/list/item_list_model.h"
#include "gui/login/login_entry.h"
#include "harness/window_on_sim.h"
#include "marketsim/block_routes.h"
#include "marketsim/demo_items.h"
#include "marketsim/login_routes.h"

using tovrel::RunCounts;
using tovrel::test::DialogScript;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {

// Upper bound for each polling wait on a run; a check returns as soon as its condition holds, so
// only a failing slot waits the full two minutes.
constexpr int kRunWaitMs = 120000;
constexpr int kRows = 8;

}  // namespace

// A run from the window that meets a login page after two items: the window offers the login
// with its question, and the run goes on, or stops, as answered.
class LoginOfferTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Registered so the completion spy can hold the RunCounts argument and value<RunCounts>()
        // can read it back.
        qRegisterMetaType<tovrel::RunCounts>();
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
        tovrel::marketsim::add_block_routes(m_sim->server, m_block);
        int added = 0;
        for (const auto& d : tovrel::marketsim::demo_items()) {
            // Only Served items reach the post-increment, and rows are added while the counter
            // reads 0 to 7, so at most kRows rows go in; fewer Served demo items would leave the
            // list short of what the count checks expect.
            if (d.fate == tovrel::marketsim::DemoFate::Served && added++ < kRows)
                m_sim->app->list.add(
                    {d.listing_title, d.item.price, "http://item.example/" + d.item.id, d.item.id});
        }
        // Re-arms the switch for this slot's server; the pause arriving after two items is what
        // leaves finished rows behind in stopWritesWhatIsFinished.
        m_block->block_until_login(tovrel::marketsim::BlockPage::Login, 2);
    }
    void cleanup() { m_sim.reset(); }

    // 继续 after a login made elsewhere, and 登录 where the browser cannot start here (then its
    // message, and the run goes on as after a login window).
    void theOfferAppearsAndItsAnswerLetsTheRunGoOn_data() {
        // The answer is the index of the chosen button in the order 登录, 继续, 停止 that the test
        // checks.
        QTest::addColumn<int>("answer");
        QTest::newRow("继续") << 1;
        // The 登录 row is added only where the browser cannot start, the case whose single 信息：
        // message is checked below.
        if (!tovrel::gui::login_browser_can_start())
            QTest::newRow("登录 without a browser") << 0;
    }
    void theOfferAppearsAndItsAnswerLetsTheRunGoOn() {
        QFETCH(int, answer);
        DialogScript script;
        QSignalSpy completions(&m_sim->app->ui, &tovrel::gui::GuiUi::completion);
        QString pause_caption;
        auto& hooks = tovrel::gui::dialog_hooks();
        // Runs while the box is up: it records the question, reads the pause button's caption at
        // that moment, and stores the login cookie before answering, so the fetches made after the
        // answer find a logged-in store.
        hooks.question = [&](const QString& title, const QString& body, const QStringList& b) {
            script.questions.push_back({title, body, b});
            pause_caption = pause_button()->text();
            log_in();
            return answer;
        };
        choose_path("login");
        QVERIFY(m_sim->click(text(u"开始")));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 1, kRunWaitMs);

        QCOMPARE(script.questions.size(), 1u);
        QCOMPARE(script.questions.front().title, text(u"采集已暂停：需要登录或验证"));
        QVERIFY(script.questions.front().text.startsWith(
            text(u"取宝贝页面时淘宝给的是登录页，不是宝贝页面，采集已暂停。")));
        QCOMPARE(script.questions.front().buttons,
                 QStringList({text(u"登录"), text(u"继续"), text(u"停止")}));
        // Read inside the hook, so this shows the button already said 继续 while the run was paused.
        QCOMPARE(pause_caption, text(u"继续"));
        if (answer == 0) {
            QCOMPARE(script.messages.size(), 1u);
            QCOMPARE(script.messages.front().first, text(u"信息："));
        }
        const auto counts = completions.front().front().value<RunCounts>();
        QCOMPARE(counts.total, kRows);
        QCOMPARE(counts.successes, kRows);
        QCOMPARE(counts.failures, 0);
        // Every row was written, so none is left in the list.
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(log().contains(text(u"取到的是登录页，不是宝贝页面！采集已暂停")));
        QVERIFY(log().contains(text(u"采集继续，重新获取遇到登录或验证页的宝贝")));
        QCOMPARE(pause_button()->text(), text(u"暂停"));
    }

    // 停止 writes the finished rows at once and keeps the others in the list.
    void stopWritesWhatIsFinished() {
        DialogScript script;
        // 2 picks 停止 from the three buttons.
        script.answers.push_back(2);
        QSignalSpy completions(&m_sim->app->ui, &tovrel::gui::GuiUi::completion);
        const auto package = choose_path("stopped");
        QVERIFY(m_sim->click(text(u"开始")));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 1, kRunWaitMs);
        // Waiting also for 开始 to be enabled again lets the list and file checks see the window
        // back at rest.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"开始")), kRunWaitMs);
        QCOMPARE(script.questions.size(), 1u);
        const auto counts = completions.front().front().value<RunCounts>();
        QVERIFY(counts.successes < kRows);
        // Finished rows leave the list and the others stay: with 2 successes, 6 of the 8 rows
        // remain.
        QCOMPARE(model()->rowCount(), kRows - counts.successes);
        QVERIFY(std::filesystem::exists(package));
    }

    // A box closed without a choice leaves the run paused; "继续" on the pause button goes on.
    void aClosedBoxLeavesItPausedForThePauseButton() {
        // No answer is queued here; the slot expects the box to end without a choice.
        DialogScript script;
        QSignalSpy completions(&m_sim->app->ui, &tovrel::gui::GuiUi::completion);
        choose_path("closed");
        QVERIFY(m_sim->click(text(u"开始")));
        // Waits on the question rather than on completion, because the run stays paused after it.
        QTRY_COMPARE_WITH_TIMEOUT(script.questions.size(), 1u, kRunWaitMs);
        QCOMPARE(pause_button()->text(), text(u"继续"));
        QVERIFY(m_sim->enabled(text(u"暂停按钮")));
        // Stored before resuming, so the items fetched again after the pause are served.
        log_in();
        QVERIFY(m_sim->click(text(u"暂停按钮")));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 1, kRunWaitMs);
        QCOMPARE(completions.front().front().value<RunCounts>().successes, kRows);
        QCOMPARE(script.questions.size(), 1u);
    }

private:
    // What a login leaves in the program's cookie store.
    void log_in() {
        // Puts the simulator's login cookie, for the server's base URL, into the app's cookie
        // store.
        m_sim->app->app.cookies().set(m_sim->server.http_base_url() + "/",
                                      tovrel::marketsim::kLoginCookieName,
                                      tovrel::marketsim::kLoginCookieValue);
    }

    // Sets the save path through the window's own 更改 button (添加到列表2), with the file hook returning
    // folder/name for that one click and the previous hook put back afterwards; returns
    // folder/name.csv, where the package file is expected.
    std::filesystem::path choose_path(const std::string& name) {
        const auto folder = m_sim->home.path() / "out";
        std::filesystem::create_directories(folder);
        auto& hooks = tovrel::gui::dialog_hooks();
        const auto saved = hooks.file;
        hooks.file = [&](const QString&, const QString&, bool) {
            return QString::fromStdString((folder / name).string());
        };
        m_sim->click(text(u"添加到列表2"));
        hooks.file = saved;
        return folder / (name + ".csv");
    }

    QPushButton* pause_button() const { return m_sim->find<QPushButton>(text(u"暂停按钮")); }
    QString log() const { return m_sim->find<QPlainTextEdit>(text(u"编辑框2"))->toPlainText(); }
    tovrel::gui::ItemListModel* model() const {
        return qobject_cast<tovrel::gui::ItemListModel*>(
            m_sim->find<QTableView>(text(u"超级列表框1"))->model());
    }

    // Made in init and dropped in cleanup, so each slot gets a fresh window and server.
    std::unique_ptr<WindowOnSim> m_sim;
    // Made once with the test object and handed to each new server's routes in init, so its state
    // outlasts the slot that armed it.
    std::shared_ptr<tovrel::marketsim::BlockSwitch> m_block =
        std::make_shared<tovrel::marketsim::BlockSwitch>();
};

QTEST_MAIN(LoginOfferTest)
#include "login_offer_test.moc"
