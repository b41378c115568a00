/*
 * Runs whole collections from the main window against the market simulator. It checks the
 * controls' states, the stop question, the completion signal and window, the list model and the
 * path box. Each test gets a new WindowOnSim from init. Items come from demo_items, whose fate
 * tells which the simulator serves and which fail. Rows are added straight to app->list, a package
 * path is chosen through a temporarily swapped file hook, and clicks on named controls drive the
 * run. A QSignalSpy on GuiUi::completion counts the finished runs. When idle, every control in
 * kRunningStates is expected to be enabled except pause and stop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <set>

#include "core/generation/run/run_texts.h"
#include "gui/base/gui_ui.h"
#include "gui/dialogs/completion_window.h"
#include "gui/dialogs/dialogs.h"
#include "gui/list/item_list_model.h"
#include "harness/window_on_sim.h"
#include "marketsim/demo_items.h"

using tovrel::RunCounts;
using tovrel::itemlist::ItemRow;
using tovrel::test::DialogScript;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {

// A whole run against the simulator can be slow, so every wait for a run allows up to two minutes.
constexpr int kRunWaitMs = 120000;

// The controls that follow the run, and whether each is enabled while it runs.
// clang-format off
const std::pair<const char16_t*, bool> kRunningStates[] = {
    {u"开始", false}, {u"暂停按钮", true}, {u"停止按钮", true}, {u"添加到列表", false},
    {u"添加到列表1", false}, {u"添加到列表2", false}, {u"超级列表框1", true},
    {u"按钮6", false}, {u"按钮7", false}, {u"按钮8", true}, {u"重试失败按钮", false},
};
// clang-format on

ItemRow row_of(const tovrel::marketsim::DemoItem& d) {
    // The fourth field, d.item.id, is what the tests read back as a row's id; it also ends the
    // URL.
    return {d.listing_title, d.item.price, "http://item.example/" + d.item.id, d.item.id};
}

}  // namespace

// A whole run from the window on the simulator: the control states, pause, the three answers
// of the stop question, the completion counts and the rows' status.
class RunControlTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // RunCounts travels in the completion signal; registering it lets QSignalSpy store it and
        // value<RunCounts>() read it back.
        qRegisterMetaType<tovrel::RunCounts>();
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
    }
    void cleanup() { m_sim.reset(); }

    void aWholeRun() {
        DialogScript script;
        QSignalSpy completions(&m_sim->app->ui, &tovrel::gui::GuiUi::completion);
        std::set<std::string> failing;
        int served = 0;
        // Every item that is not served is added and is expected to fail. Only the first six
        // served items are added, which keeps the run short.
        for (const auto& d : tovrel::marketsim::demo_items()) {
            if (d.fate != tovrel::marketsim::DemoFate::Served) {
                failing.insert(d.item.id);
                m_sim->app->list.add(row_of(d));
            } else if (served++ < 6) {
                m_sim->app->list.add(row_of(d));
            }
        }
        QVERIFY(!failing.empty());
        const int total = static_cast<int>(m_sim->app->list.size());
        // choose_path returns the chosen name with .csv added, the text the path box is expected
        // to show.
        const auto package = choose_path("shop");
        QCOMPARE(path_box(), QString::fromStdString(package.string()));

        QVERIFY(m_sim->click(text(u"开始")));
        // The run's start prepares its folders on a thread of its own; until it has, there is
        // nothing to pause or stop yet, and nothing else to click.
        QVERIFY(!m_sim->enabled(text(u"开始")));
        QVERIFY(!m_sim->enabled(text(u"暂停按钮")));
        QVERIFY(!m_sim->enabled(text(u"按钮7")));
        // 开始 becomes enabled again when the run ends.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"开始")), kRunWaitMs);
        check_idle_states();

        QCOMPARE(completions.count(), 1);
        // The first argument of the single completion signal carries the counts: all rows in
        // total, one failure for each item that is not served, and successes for the rest.
        const auto counts = completions.front().front().value<RunCounts>();
        QCOMPARE(counts.total, total);
        QCOMPARE(counts.successes, total - static_cast<int>(failing.size()));
        QCOMPARE(counts.failures, static_cast<int>(failing.size()));
        QCOMPARE(script.shown.size(), 1);
        auto* completion = qobject_cast<tovrel::gui::CompletionWindow*>(script.shown.front());
        QVERIFY(completion != nullptr);
        // The test expects a non-modal completion window, so the main window stays usable.
        QVERIFY(!completion->isModal());
        // Its help about failures opens that page of "帮助".
        emit completion->helpTopicRequested(QStringLiteral("failures"));
        // Tab index 2 is the 帮助 page.
        QCOMPARE(m_sim->find<QTabWidget>(text(u"高级选择夹1"))->currentIndex(), 2);

        // Only the failed rows stay, each marked with its reason.
        std::set<std::string> left;
        for (int r = 0; r < model()->rowCount(); ++r) {
            left.insert(model()->row(r).id);
            QVERIFY(model()->status(r).startsWith(text(u"失败：")));
            QVERIFY(model()->status(r).size() > text(u"失败：").size());
            // Each remaining row's tooltip is expected to equal its full status text.
            QCOMPARE(model()->data(model()->index(r, 0), Qt::ToolTipRole).toString(),
                     model()->status(r));
        }
        QCOMPARE(left, failing);
        // 透明标签4 is expected to show the number of rows left.
        QCOMPARE(count(), QString::number(failing.size()));
        auto* progress = m_sim->find<QProgressBar>(text(u"进度条"));
        QCOMPARE(progress->maximum(), total);
        // The bar ends at its maximum, the run's total, even though the failed rows stay in the
        // list.
        QCOMPARE(progress->value(), total);
        QVERIFY(std::filesystem::exists(package));
        QVERIFY(log().contains(text(u" 文件写成功！")));
        // The next run gets a new default path.
        QCOMPARE(path_box(), tovrel::gui::qt_text(tovrel::generation::kPathBoxHint));
    }

    void pauseAndTheThreeStopAnswers() {
        DialogScript script;
        QSignalSpy completions(&m_sim->app->ui, &tovrel::gui::GuiUi::completion);
        // Forty served items make the run long enough to pause and stop while it is still going.
        int added = 0;
        for (const auto& d : tovrel::marketsim::demo_items()) {
            if (d.fate == tovrel::marketsim::DemoFate::Served && added++ < 40)
                m_sim->app->list.add(row_of(d));
        }
        const auto package = choose_path("stopped");
        auto* pause = m_sim->find<QPushButton>(text(u"暂停按钮"));

        QVERIFY(m_sim->click(text(u"开始")));
        // Pause becomes enabled only once the run has prepared its folders.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"暂停按钮")), kRunWaitMs);
        check_running_states();
        QVERIFY(m_sim->click(text(u"暂停按钮")));
        QCOMPARE(pause->text(), text(u"继续"));

        // 取消: the question with its exact texts, and the run goes on as it was.
        script.answers.push_back(2);
        QVERIFY(m_sim->click(text(u"停止按钮")));
        QCOMPARE(script.questions.size(), 1u);
        QCOMPARE(script.questions.back().title, text(u"是否将已完成的宝贝生成数据包！"));
        QCOMPARE(script.questions.back().text,
                 text(u"点< 是 >---中止并将已完成的宝贝生成数据包！\r\n\r\n点< 否 >---直接中止！"
                      u"\r\n\r\n点<取消>---不中止返回继续处理！"));
        QCOMPARE(script.questions.back().buttons,
                 QStringList({text(u"是"), text(u"否"), text(u"取消")}));
        // After 取消 the controls keep their running states and the run stays paused.
        check_running_states();
        QCOMPARE(pause->text(), text(u"继续"));
        QVERIFY(m_sim->click(text(u"暂停按钮")));
        QCOMPARE(pause->text(), text(u"暂停"));

        // 否: nothing written, every row kept, the path stays, no completion window.
        script.answers.push_back(1);
        QVERIFY(m_sim->click(text(u"停止按钮")));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"开始")), kRunWaitMs);
        check_idle_states();
        QCOMPARE(pause->text(), text(u"暂停"));
        // All 40 rows are still in the list.
        QCOMPARE(m_sim->app->list.size(), 40u);
        QVERIFY(!std::filesystem::exists(package));
        QCOMPARE(path_box(), QString::fromStdString(package.string()));
        QCOMPARE(completions.count(), 0);
        QVERIFY(script.shown.isEmpty());

        // 是 after some rows, while paused: the finished rows are written and leave the list.
        QVERIFY(m_sim->click(text(u"开始")));
        auto* progress = m_sim->find<QProgressBar>(text(u"进度条"));
        // At least 3 finished rows are needed before pausing, so the 是 answer has something to
        // write.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 3, kRunWaitMs);
        // The second run also prepares its folders first, so pause is polled again.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"暂停按钮")), kRunWaitMs);
        QVERIFY(m_sim->click(text(u"暂停按钮")));
        // 0 picks 是.
        script.answers.push_back(0);
        QVERIFY(m_sim->click(text(u"停止按钮")));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"开始")), kRunWaitMs);
        check_idle_states();
        QCOMPARE(completions.count(), 1);
        const auto counts = completions.front().front().value<RunCounts>();
        QCOMPARE(counts.total, 40);
        QVERIFY(counts.successes >= 3);
        // The test expects successes and failures to add up to all 40 rows even after an early
        // stop, and the list to lose exactly the successful rows.
        QCOMPARE(counts.successes + counts.failures, 40);
        QCOMPARE(static_cast<int>(m_sim->app->list.size()), 40 - counts.successes);
        QVERIFY(std::filesystem::exists(package));
        // This is the first completion window of the test; 否 showed none.
        QCOMPARE(script.shown.size(), 1);
    }

    // "重试失败" runs only the rows the last run's report names, putting back those the list
    // lost (as after a restart); each shows its new outcome. Without a report it says so.
    void retryTheFailed() {
        DialogScript script;
        QSignalSpy completions(&m_sim->app->ui, &tovrel::gui::GuiUi::completion);
        auto* retry = m_sim->find<QPushButton>(text(u"重试失败按钮"));
        QVERIFY(retry != nullptr);
        QCOMPARE(retry->text(), text(u"重试失败"));
        QCOMPARE(retry->accessibleDescription(), text(u"重试失败按钮"));

        std::set<std::string> failing;
        std::vector<ItemRow> served;
        for (const auto& d : tovrel::marketsim::demo_items()) {
            if (d.fate != tovrel::marketsim::DemoFate::Served) {
                failing.insert(d.item.id);
                m_sim->app->list.add(row_of(d));
            } else if (served.size() < 3) {
                served.push_back(row_of(d));
            }
        }
        // Only one served row goes in with the failing ones.
        m_sim->app->list.add(served[0]);
        QVERIFY(m_sim->click(text(u"开始")));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 1, kRunWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"重试失败按钮")), kRunWaitMs);
        // A list from no file keeps its report in the run directory.
        const auto report = m_sim->home.path() / "宝贝列表_失败原因.txt";
        QVERIFY(std::filesystem::exists(report));
        // The log is expected to hold one 失败原因 line for each failing item.
        QCOMPARE(log().count(text(u" 个宝贝 失败原因：")), static_cast<int>(failing.size()));
        QVERIFY(log().contains(text(u" 失败的宝贝和原因已保存到")));

        // As after a restart: the list holds only rows the last run never saw.
        m_sim->app->list.clear();
        // served[1] and served[2] were in no run, so the retry must leave their status empty.
        m_sim->app->list.add(served[1]);
        m_sim->app->list.add(served[2]);
        // The model's row count is polled until it shows the two new rows.
        QTRY_COMPARE_WITH_TIMEOUT(model()->rowCount(), 2, 5000);
        QVERIFY(m_sim->click(text(u"重试失败按钮")));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 2, kRunWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"重试失败按钮")), kRunWaitMs);
        const auto counts = completions.back().front().value<RunCounts>();
        // The retry's total is only the failing ids named in the report, not the two new rows, and
        // every one of them fails again.
        QCOMPARE(counts.total, static_cast<int>(failing.size()));
        QCOMPARE(counts.failures, static_cast<int>(failing.size()));
        std::set<std::string> failed_again;
        for (int r = 0; r < model()->rowCount(); ++r) {
            const std::string id = model()->row(r).id;
            if (failing.contains(id)) {
                failed_again.insert(id);
                QVERIFY(model()->status(r).startsWith(text(u"失败：")));
            } else {
                QCOMPARE(model()->status(r), QString());  // not part of the retry
            }
        }
        QCOMPARE(failed_again, failing);
        // The failing rows are put back beside the two new rows.
        QCOMPARE(model()->rowCount(), static_cast<int>(failing.size()) + 2);

        // Without the report, a retry has nothing to run: the test expects only the
        // kNothingToRetryText tip and no new completion.
        std::filesystem::remove(report);
        QVERIFY(m_sim->click(text(u"重试失败按钮")));
        QTRY_VERIFY_WITH_TIMEOUT(
            script.saw(text(u"提示"),
                       tovrel::gui::qt_text(tovrel::generation::kNothingToRetryText)),
            5000);
        QCOMPARE(completions.count(), 2);
        check_idle_states();
    }

    void anEmptyListDoesNothing() {
        DialogScript script;
        QVERIFY(m_sim->click(text(u"开始")));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"开始")), 5000);
        // A short pause gives any message or state change from the empty run time to arrive before
        // the checks.
        QTest::qWait(50);
        check_idle_states();
        QVERIFY(script.messages.empty());
    }

    // Over 1000 rows: the limit message, and the default path is in the box afterwards.
    void tooManyRows() {
        DialogScript script;
        // 1001 rows, one more than the limit the message names.
        for (int i = 0; i < 1001; ++i)
            m_sim->app->list.add({"宝贝", "1", "http://a/", std::to_string(100000 + i)});
        QVERIFY(m_sim->click(text(u"开始")));
        QTRY_VERIFY_WITH_TIMEOUT(
            script.saw(text(u"提示"),
                       text(u"每次采集数量不超过1000个，如超过，请按帮助拆分为几次分别采集！")),
            5000);
        check_idle_states();
        // The default path lies in the csv folder under the Desktop's default package folder. The
        // rest of its name is not fixed, so only its start and end are checked.
        const QString desktop = QString::fromStdString(
            (m_sim->home.path() / "Desktop" / "Tovrel生成数据包" / "csv").string());
        QVERIFY2(path_box().startsWith(desktop), qPrintable(path_box()));
        QVERIFY(path_box().endsWith(QStringLiteral(".csv")));
    }

    // A chosen name without a full stop in it: the check's message and an empty path box, and
    // a run then asks for a path instead of writing nowhere.
    void aBadFileName() {
        DialogScript script;
        // The folder has a dot in its name but the chosen file, shop, has none, so the check must
        // look at the file name itself.
        std::filesystem::create_directories(m_sim->home.path() / "my.dir");
        script.files.push_back(
            QString::fromStdString((m_sim->home.path() / "my.dir" / "shop").string()));
        QVERIFY(m_sim->click(text(u"添加到列表2")));
        // The file request is a save dialog filtered to csv files.
        QCOMPARE(script.files_asked.back().filter, text(u"逗号分隔符文件(*.csv)"));
        QVERIFY(script.files_asked.back().save);
        QTRY_VERIFY_WITH_TIMEOUT(script.saw(text(u"提示"), text(u"请检查文件名是否正确！")), 5000);
        QCOMPARE(path_box(), QString());
        m_sim->app->list.add({"宝贝", "1", "http://a/", "1"});
        QVERIFY(m_sim->click(text(u"开始")));
        // With an empty path box, a started run only shows kNoPathText and returns to idle.
        QTRY_VERIFY_WITH_TIMEOUT(
            script.saw(text(u"提示"), tovrel::gui::qt_text(tovrel::generation::kNoPathText)), 5000);
        check_idle_states();
    }

private:
    // Swaps the file hook for one click, so 添加到列表2 gets out/<name> without a dialog. The hook
    // refers to folder and name, so the previous hook is restored before they go out of scope. The
    // returned path carries the .csv that the window is expected to add.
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
    void check_running_states() {
        for (const auto& [name, on] : kRunningStates)
            QVERIFY2(m_sim->enabled(text(name)) == on, qPrintable(text(name)));
    }
    void check_idle_states() {
        for (const auto& [name, on] : kRunningStates) {
            // Idle means every listed control is enabled except pause and stop.
            const bool idle = text(name) != text(u"暂停按钮") && text(name) != text(u"停止按钮");
            QVERIFY2(m_sim->enabled(text(name)) == idle, qPrintable(text(name)));
        }
    }
    QString path_box() const { return m_sim->find<QLineEdit>(text(u"编辑框3"))->text(); }
    QString log() const { return m_sim->find<QPlainTextEdit>(text(u"编辑框2"))->toPlainText(); }
    QString count() const { return m_sim->find<QLabel>(text(u"透明标签4"))->text(); }
    // qobject_cast gives null if the view holds a model other than ItemListModel.
    tovrel::gui::ItemListModel* model() const {
        return qobject_cast<tovrel::gui::ItemListModel*>(
            m_sim->find<QTableView>(text(u"超级列表框1"))->model());
    }

    std::unique_ptr<WindowOnSim> m_sim;
};

QTEST_MAIN(RunControlTest)
#include "run_control_test.moc"
